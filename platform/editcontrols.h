#pragma once
// The edit controls the spell checker's parsers walk. Text is Windows-1252 bytes, one byte per
// character of the control, so positions match the control's own. Character indices are 0-based.
//
// Class order matters: a rich edit is a memo, a memo is a single-line edit; the spell checker
// picks its parser by the most specific class.

#include "platform/components.h"

#include <cstdint>
#include <string>
#include <vector>

// Single-line edit control.
class TCustomEdit : public TControl {
public:
    virtual std::string Text() const = 0;
    virtual int GetTextLen() const = 0;
    virtual int SelStart() const = 0;
    virtual void SetSelStart(int start) = 0;
    virtual int SelLength() const = 0;
    virtual void SetSelLength(int length) = 0;
    virtual std::string SelText() const = 0;
    // Replaces the selection; the caret ends behind the new text.
    virtual void ReplaceSel(const std::string& text, bool canUndo) = 0;
    // Client coordinates of a character's top left corner (the edit-control form).
    virtual TPoint PosFromChar(int index) const = 0;
    // Replaces the whole text. Controls that report changes fire OnChange.
    virtual void SetText(const std::string& text) {
        SetSelStart(0);
        SetSelLength(GetTextLen());
        ReplaceSel(text, false);
    }

    // Fired by controls that report their changes (the spell dialog's word field does) after
    // the text changed, whether by the user or by the program.
    TNotifyEvent OnChange;
};

// Multi-line control. Lines are displayed lines: a paragraph the control wraps is several.
class TCustomMemo : public TCustomEdit {
public:
    virtual int LineCount() const = 0;
    // The text of one displayed line without its line break.
    virtual std::string Line(int index) const = 0;
    // Character index of the first character of a line (-1 past the last line).
    virtual int LineIndex(int line) const = 0;
    virtual int LineFromChar(int index) const = 0;
    virtual int FirstVisibleLine() const = 0;
    virtual void LineScroll(int lines) = 0;

    // One replacement of ReplaceRanges: Length characters from Start by Text.
    struct TRangeEdit {
        int Start;
        int Length;
        std::string Text;
    };
    // Makes the replacements, given by their places in the text as it stands, in order and
    // not overlapping; the selection ends behind the last. Made here one by one through the
    // selection; a control that lays out its text after each edit makes them as one edit.
    virtual void ReplaceRanges(const std::vector<TRangeEdit>& edits) {
        int shift = 0;
        for (const TRangeEdit& e : edits) {
            SetSelStart(e.Start + shift);
            SetSelLength(e.Length);
            ReplaceSel(e.Text, false);
            shift += static_cast<int>(e.Text.size()) - e.Length;
        }
    }
};

// Rich edit control: adds the rich-edit form of a character's position.
class TCustomRichEdit : public TCustomMemo {
public:
    virtual TPoint PosFromCharRich(int index) const { return PosFromChar(index); }
};

// Standard edit-control messages, our own numbering: a window-message editor answers these.
enum : unsigned {
    EM_GETSEL = 0x00B0,
    EM_SETSEL = 0x00B1,
    EM_GETLINECOUNT = 0x00BA,
    EM_LINEINDEX = 0x00BB,
    EM_LINELENGTH = 0x00C1,
    EM_REPLACESEL = 0x00C2,
    EM_GETLINE = 0x00C4,
    EM_LINEFROMCHAR = 0x00C9,
    EM_GETFIRSTVISIBLELINE = 0x00CE,
    EM_POSFROMCHAR = 0x00D6,
    EM_LINESCROLL = 0x00B6,
    WM_GETTEXTLENGTH = 0x000E,
    WM_USER = 0x0400,
};

// Any multi-line editor driven only through window messages. Pointer arguments (EM_GETLINE's
// buffer, EM_GETSEL's out values, EM_REPLACESEL's text, EM_POSFROMCHAR's point) travel in
// wParam / lParam as addresses, as the messages define them.
class TWindowMessageEditor : public TControl {
public:
    virtual std::intptr_t Perform(unsigned message, std::uintptr_t wParam,
                                  std::intptr_t lParam) = 0;
};
