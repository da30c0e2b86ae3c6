/*
 * Passes each call on to the matching event with the bridge as sender, and does nothing while that
 * event is unassigned.
 */
#include "spell/bridge/dialogcontrol.h"

void TDialogControl::DoAction(TDialogActionCode code) {
    if (OnAction) OnAction(this, code);
}

void TDialogControl::ChangeEnabled(int index, bool value) {
    if (OnChangeEnabled) OnChangeEnabled(this, index, value);
}

void TDialogControl::ChangeVisible(int index, bool value) {
    if (OnChangeVisible) OnChangeVisible(this, index, value);
}

// The parameter is a local copy that the handler may overwrite; left untouched, it is returned as
// given.
std::string TDialogControl::GetCaption(int index, std::string fallback) {
    if (OnGetCaption) OnGetCaption(this, index, fallback);
    return fallback;
}

void TDialogControl::SetCaption(int index, const std::string& str) {
    if (OnSetCaption) OnSetCaption(this, index, str);
}
