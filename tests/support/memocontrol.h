#pragma once
// A multi-line edit control held in memory: the text, its displayed lines (split at line breaks
// and, optionally, wrapped at a fixed width), a fixed character cell for positions, a line height,
// a visible area that scrolls by lines, and a screen origin. Parsers and the spell checker run
// over it without a screen. TMemoMessageEditor answers the edit-control window messages over the
// same kind of control.

#include "platform/editcontrols.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The text and geometry of an in-memory memo, shared by the memo and rich edit forms.
class TMemoModel {
public:
    // Text: CR LF, LF and CR each end a line; the break characters count as characters of the
    // text but belong to no line.
    const std::string& Text() const { return FText; }
    void SetText(const std::string& text);

    // Wrap paragraphs into displayed lines of at most this many characters, at the last space
    // that fits (a longer word is cut); 0 wraps nothing.
    int WrapWidth() const { return FWrapWidth; }
    void SetWrapWidth(int width);

    int LineCount() const;
    std::string Line(int index) const;
    int LineLength(int index) const;
    int LineIndex(int line) const;
    int LineFromChar(int index) const;

    int SelStart() const { return FSelStart; }
    int SelLength() const { return FSelLength; }
    void SetSelStart(int start);
    void SetSelLength(int length);
    void SetSel(int start, int end);
    std::string SelText() const;
    void ReplaceSel(const std::string& text, bool canUndo);

    int FirstVisibleLine() const { return FFirstVisible; }
    void LineScroll(int lines);
    int VisibleLines() const;
    TPoint PosFromChar(int index) const;

    // Geometry in pixels.
    int CharWidth = 8;
    int LineHeight = 16;
    int FontHeight = 16; // the system font's character height
    int ExternalLeading = 0;
    TPoint ScreenOrigin{100, 200}; // where the client area's top left corner is on the screen
    int Width = 400;
    int Height = 164;
    int ClientHeight = 160;
    int ScreenWidth = 1920;
    int ScreenHeight = 1080;
    bool HandleAllocated = true;

    // Changes made through ReplaceSel, and those of them that may be undone in the control.
    int Changes = 0;
    int UndoableChanges = 0;

private:
    struct TLineSpan {
        int Start;
        int Length;
    };
    void Layout() const;
    int TextLen() const { return static_cast<int>(FText.size()); }

    std::string FText;
    int FWrapWidth = 0;
    int FSelStart = 0;
    int FSelLength = 0;
    int FFirstVisible = 0;
    mutable std::vector<TLineSpan> FLines;
    mutable bool FLaidOut = false;
};

// The memo and rich edit controls over a TMemoModel.
template <class Base> class TMemoryMemoOf : public Base {
public:
    TMemoModel Model;

    // TCustomEdit
    std::string Text() const override { return Model.Text(); }
    int GetTextLen() const override { return static_cast<int>(Model.Text().size()); }
    void SetText(const std::string& text) override { Model.SetText(text); }
    int SelStart() const override { return Model.SelStart(); }
    void SetSelStart(int start) override { Model.SetSelStart(start); }
    int SelLength() const override { return Model.SelLength(); }
    void SetSelLength(int length) override { Model.SetSelLength(length); }
    std::string SelText() const override { return Model.SelText(); }
    void ReplaceSel(const std::string& text, bool canUndo) override {
        Model.ReplaceSel(text, canUndo);
    }
    TPoint PosFromChar(int index) const override { return Model.PosFromChar(index); }
    // TCustomMemo
    int LineCount() const override { return Model.LineCount(); }
    std::string Line(int index) const override { return Model.Line(index); }
    int LineIndex(int line) const override { return Model.LineIndex(line); }
    int LineFromChar(int index) const override { return Model.LineFromChar(index); }
    int FirstVisibleLine() const override { return Model.FirstVisibleLine(); }
    void LineScroll(int lines) override { Model.LineScroll(lines); }
    // TControl
    bool HandleAllocated() const override { return Model.HandleAllocated; }
    TPoint ClientToScreen(TPoint client) const override {
        return TPoint{client.X + Model.ScreenOrigin.X, client.Y + Model.ScreenOrigin.Y};
    }
    int Width() const override { return Model.Width; }
    int Height() const override { return Model.Height; }
    int ClientHeight() const override { return Model.ClientHeight; }
    int SystemFontHeight() const override { return Model.FontHeight; }
    int SystemFontExternalLeading() const override { return Model.ExternalLeading; }
    int ScreenWidth() const override { return Model.ScreenWidth; }
    int ScreenHeight() const override { return Model.ScreenHeight; }
};

using TMemoryMemo = TMemoryMemoOf<TCustomMemo>;
using TMemoryRichEdit = TMemoryMemoOf<TCustomRichEdit>;

// An editor driven by window messages over an in-memory memo, as a Windows edit control answers
// them: EM_GETLINECOUNT counts 1 for an empty text; EM_POSFROMCHAR takes the rich-edit form
// (wParam the address of a TPoint, lParam the character index); EM_GETSEL fills the int
// variables whose addresses come in wParam and lParam; EM_REPLACESEL takes a zero-terminated
// text in lParam; EM_GETLINE copies into the buffer in lParam, whose first 16-bit word holds its
// size. Other messages (the spell checker's notifications) are recorded in Received.
class TMemoMessageEditor : public TWindowMessageEditor {
public:
    struct TMessage {
        unsigned Message;
        std::intptr_t WParam;
        std::intptr_t LParam;
        bool operator==(const TMessage&) const = default;
    };

    TMemoModel Model;
    std::vector<TMessage> Received;

    std::intptr_t Perform(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

    bool HandleAllocated() const override { return Model.HandleAllocated; }
    TPoint ClientToScreen(TPoint client) const override {
        return TPoint{client.X + Model.ScreenOrigin.X, client.Y + Model.ScreenOrigin.Y};
    }
    int Width() const override { return Model.Width; }
    int Height() const override { return Model.Height; }
    int ClientHeight() const override { return Model.ClientHeight; }
    int SystemFontHeight() const override { return Model.FontHeight; }
    int SystemFontExternalLeading() const override { return Model.ExternalLeading; }
};
