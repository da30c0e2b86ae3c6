/*
 * Models a multi-line edit control in memory, without a window. TMemoModel keeps the text,
 * selection and scroll position as plain offsets, and TMemoMessageEditor turns Windows edit
 * messages into calls on it. Lines are displayed lines after wrapping, laid out on demand:
 * changing the text or wrap width clears FLaidOut, and the next line query runs Layout. Messages
 * without a case of their own are kept in Received.
 */
#include "tests/support/memocontrol.h"

#include <cstring>

void TMemoModel::SetText(const std::string& text) {
    FText = text;
    FSelStart = 0;
    FSelLength = 0;
    FFirstVisible = 0;
    FLaidOut = false;
}

void TMemoModel::SetWrapWidth(int width) {
    FWrapWidth = std::max(width, 0);
    FLaidOut = false;
}

void TMemoModel::Layout() const {
    if (FLaidOut) return;
    FLines.clear();
    const int n = TextLen();
    int start = 0;
    while (start <= n) {
        int end = start;
        while (end < n && FText[end] != '\r' && FText[end] != '\n')
            ++end;
        // One paragraph [start, end), wrapped into displayed lines.
        int pos = start;
        // With width 5, "ab cd efg" becomes "ab cd " and "efg": the space at offset 5 hangs over.
        // Reading at pos + FWrapWidth stays inside the paragraph because its rest is longer than
        // the width.
        while (FWrapWidth > 0 && end - pos > FWrapWidth) {
            int cut = -1;
            // A space may hang over the width, as the spaces at the end of a displayed line do.
            for (int i = pos + FWrapWidth; i > pos; --i)
                if (FText[i] == ' ') {
                    cut = i + 1;
                    break;
                }
            // Without a space the word itself is cut, so each pass still moves on by at least one
            // character.
            if (cut < 0) cut = pos + FWrapWidth;
            FLines.push_back({pos, cut - pos});
            pos = cut;
        }
        FLines.push_back({pos, end - pos});
        if (end >= n) break;
        start = end + ((FText[end] == '\r' && end + 1 < n && FText[end + 1] == '\n') ? 2 : 1);
        if (start == n) {
            FLines.push_back({n, 0}); // a break at the very end leaves an empty last line
            break;
        }
    }
    // The loop leaves one empty line for an empty text. It is dropped here, so LineCount is 0, and
    // LineIndex(0) and EM_GETLINECOUNT handle that case themselves.
    if (n == 0) FLines.clear();
    FLaidOut = true;
}

int TMemoModel::LineCount() const {
    Layout();
    return static_cast<int>(FLines.size());
}

std::string TMemoModel::Line(int index) const {
    Layout();
    if (index < 0 || index >= static_cast<int>(FLines.size())) return {};
    return FText.substr(FLines[index].Start, FLines[index].Length);
}

int TMemoModel::LineLength(int index) const {
    Layout();
    if (index < 0 || index >= static_cast<int>(FLines.size())) return 0;
    return FLines[index].Length;
}

int TMemoModel::LineIndex(int line) const {
    Layout();
    if (FLines.empty() && line == 0) return 0;
    if (line < 0 || line >= static_cast<int>(FLines.size())) return -1;
    return FLines[line].Start;
}

int TMemoModel::LineFromChar(int index) const {
    Layout();
    if (FLines.empty()) return 0;
    if (index < 0) index = FSelStart;
    // The last line that starts at or before the index.
    auto it = std::upper_bound(FLines.begin(), FLines.end(), index,
                               [](int i, const TLineSpan& l) { return i < l.Start; });
    if (it == FLines.begin()) return 0;
    return static_cast<int>(it - FLines.begin()) - 1;
}

void TMemoModel::SetSelStart(int start) {
    FSelStart = std::clamp(start, 0, TextLen());
    FSelLength = 0;
}

void TMemoModel::SetSelLength(int length) {
    FSelLength = std::clamp(length, 0, TextLen() - FSelStart);
}

void TMemoModel::SetSel(int start, int end) {
    if (start < 0) {
        SetSelStart(FSelStart); // no selection, the caret stays
        return;
    }
    if (end < 0) end = TextLen();
    if (end < start) std::swap(start, end);
    SetSelStart(start);
    // The length is counted from the clamped start and must be set second, because SetSelStart
    // resets it to 0.
    SetSelLength(end - FSelStart);
}

std::string TMemoModel::SelText() const {
    return FText.substr(FSelStart, FSelLength);
}

void TMemoModel::ReplaceSel(const std::string& text, bool canUndo) {
    FText.replace(FSelStart, FSelLength, text);
    FSelStart += static_cast<int>(text.size());
    FSelLength = 0;
    FLaidOut = false;
    ++Changes;
    if (canUndo) ++UndoableChanges;
    // LineCount lays out the new text here, so FLaidOut must be cleared before. A shorter text
    // pulls the scroll position back.
    FFirstVisible = std::min(FFirstVisible, std::max(LineCount() - 1, 0));
}

int TMemoModel::VisibleLines() const {
    return LineHeight > 0 ? ClientHeight / LineHeight : 0;
}

void TMemoModel::LineScroll(int lines) {
    const int last = std::max(LineCount() - VisibleLines(), 0);
    FFirstVisible = std::clamp(FFirstVisible + lines, 0, last);
}

TPoint TMemoModel::PosFromChar(int index) const {
    const int line = LineFromChar(index);
    const int column = std::max(index - std::max(LineIndex(line), 0), 0);
    return TPoint{column * CharWidth, (line - FFirstVisible) * LineHeight};
}

std::intptr_t TMemoMessageEditor::Perform(unsigned message, std::uintptr_t wParam,
                                          std::intptr_t lParam) {
    // wParam is unsigned; the casts bring a passed -1 back as -1, which the line messages take as
    // the caret.
    const int w = static_cast<int>(static_cast<std::intptr_t>(wParam));
    const int l = static_cast<int>(lParam);
    switch (message) {
    case EM_GETSEL: {
        const int start = Model.SelStart(), end = start + Model.SelLength();
        if (wParam) *reinterpret_cast<int*>(wParam) = start;
        if (lParam) *reinterpret_cast<int*>(lParam) = end;
        // The packed result holds the low 16 bits of each offset; the full values go out through
        // the pointers.
        return (start & 0xFFFF) | ((end & 0xFFFF) << 16);
    }
    case EM_SETSEL:
        Model.SetSel(w, l);
        return 0;
    case EM_GETLINECOUNT:
        return std::max(Model.LineCount(), 1);
    case EM_LINEINDEX:
        return Model.LineIndex(w < 0 ? Model.LineFromChar(-1) : w);
    case EM_LINELENGTH:
        return Model.LineLength(Model.LineFromChar(w < 0 ? Model.SelStart() : w));
    case EM_LINEFROMCHAR:
        return Model.LineFromChar(w);
    case EM_REPLACESEL:
        Model.ReplaceSel(lParam ? reinterpret_cast<const char*>(lParam) : "", wParam != 0);
        return 0;
    case EM_GETLINE: {
        if (!lParam || w < 0 || w >= Model.LineCount()) return 0;
        char* buffer = reinterpret_cast<char*>(lParam);
        // On entry the first two bytes of the buffer hold its size, so they are read before the
        // text overwrites them. No terminating zero is written; the returned count gives the
        // length.
        std::uint16_t size = 0;
        std::memcpy(&size, buffer, sizeof size);
        const std::string text = Model.Line(w);
        const std::size_t copied = std::min<std::size_t>(size, text.size());
        std::memcpy(buffer, text.data(), copied);
        return static_cast<std::intptr_t>(copied);
    }
    case EM_GETFIRSTVISIBLELINE:
        return Model.FirstVisibleLine();
    case EM_LINESCROLL:
        Model.LineScroll(l);
        return 1;
    case EM_POSFROMCHAR:
        if (wParam) *reinterpret_cast<TPoint*>(wParam) = Model.PosFromChar(l);
        return 0;
    case WM_GETTEXTLENGTH:
        return static_cast<std::intptr_t>(Model.Text().size());
    default:
        Received.push_back({message, static_cast<std::intptr_t>(wParam), lParam});
        return 0;
    }
}
