/*
 * Makes the parser that fits a target and hands its ownership to the caller. One way in goes by a
 * kind code and reads only the target field that kind needs; the other asks a control for its
 * runtime class. Either way a null pointer comes back when nothing fits.
 */
#include "spell/parsers/parserfactory.h"

#include "spell/parsers/editparsers.h"
#include "spell/parsers/textparsers.h"

std::unique_ptr<TParser> CreateParserOfKind(int kind, const TParserTarget& target) {
    switch (kind) {
    case pkBuffer:
        if (target.Buffer) return std::make_unique<TBufferParser>(target.Buffer, target.Capacity);
        break;
    case pkString:
        if (target.Text) return std::make_unique<TStringParser>(*target.Text);
        break;
    case pkRichEdit:
        // A null Control and a control of another class both make the cast give null, so each
        // falls through to the shared null return.
        if (auto* r = dynamic_cast<TCustomRichEdit*>(target.Control))
            return std::make_unique<TCustomRichEditParser>(r);
        break;
    case pkWindowEditor:
        if (auto* w = dynamic_cast<TWindowMessageEditor*>(target.Control))
            return std::make_unique<TWinAPIEditorSpellParser>(w);
        break;
    case pkEdit:
        if (auto* e = dynamic_cast<TCustomEdit*>(target.Control))
            return std::make_unique<TCustomEditParser>(e);
        break;
    case pkMemo:
        if (auto* m = dynamic_cast<TCustomMemo*>(target.Control))
            return std::make_unique<TCustomMemoParser>(m);
        break;
    default:
        break;
    }
    return nullptr;
}

std::unique_ptr<TParser> CreateParserForControl(TComponent* control) {
    // A cast also succeeds for derived classes, so the order of these tests decides which parser
    // wins.
    if (auto* r = dynamic_cast<TCustomRichEdit*>(control))
        return std::make_unique<TCustomRichEditParser>(r);
    if (auto* m = dynamic_cast<TCustomMemo*>(control))
        return std::make_unique<TCustomMemoParser>(m);
    if (auto* e = dynamic_cast<TCustomEdit*>(control))
        return std::make_unique<TCustomEditParser>(e);
    return nullptr;
}
