/*
 * Keeps one current application object and supplies a headless one that answers dialogs without a
 * user. Errors flow from HandleException through ShowException and ShowErrorMessage to MessageDlg.
 * The headless class records each message and help request, and runs posted tasks only when
 * ProcessMessages is called.
 */
#include "platform/application.h"

namespace {

THeadlessApplication& DefaultApplication() {
    static THeadlessApplication app;
    return app;
}

// Null means that Application() falls back to the default headless object. The pointer is not
// owned: nothing here deletes it, so an installed application must outlive its use.
TApplication* gApplication = nullptr;

} // namespace

TModalResult ResultOfButton(TMsgDlgBtn button) {
    switch (button) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbOK:
        return mrOk;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    case mbHelp:
        return mrNone;
    }
    return mrNone;
}

std::string StandardErrorText(const std::string& message) {
    // The cast keeps bytes from 0x80 up above '.' where char is signed. "Disk full" becomes "Disk
    // full.", while "Done." and "Stop!" stay as they are.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + '.';
    return message;
}

void TApplication::ShowErrorMessage(const std::string& message) {
    MessageDlg(StandardErrorText(message), FTitle, mtError, mbOKOnly);
}

void TApplication::ShowException(const std::exception& error) {
    ShowErrorMessage(error.what());
}

void TApplication::HandleException() {
    try {
        // Rethrows the exception being handled, so call this only from within a catch block; with
        // none active, the program terminates.
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowErrorMessage("Unknown error");
    }
}

bool TApplication::HelpCommand(THelpCommand command) {
    switch (command) {
    case hcContents:
        return ShowHelp(FHelpFile, std::string());
    }
    return false;
}

TApplication& Application() {
    return gApplication ? *gApplication : DefaultApplication();
}

TApplication* SetApplication(TApplication* app) {
    // Taken through Application(), so it is never null and can be passed back later to restore the
    // earlier state.
    TApplication* previous = &Application();
    gApplication = app;
    return previous;
}

void THeadlessApplication::ProcessMessages() {
    ++FProcessCalls;
    if (OnProcessMessages) OnProcessMessages();
    // Only the tasks that were waiting when the call began: a task that posts again (a user who
    // keeps acting) is handled by the next call, as a real queue would.
    size_t waiting = FPosted.size();
    // The second test matters when a task calls ProcessMessages itself and empties the queue
    // before this count runs out.
    while (waiting-- > 0 && !FPosted.empty()) {
        // Taken off the queue before it runs, so a nested call cannot run the same task again.
        auto task = std::move(FPosted.front());
        FPosted.pop_front();
        if (task) task();
    }
}

TModalResult THeadlessApplication::MessageDlg(const std::string& text, const std::string& caption,
                                              TMsgDlgType type, TMsgDlgButtons buttons) {
    TMessage message{text, caption.empty() ? FTitle : caption, type, buttons, mrNone};
    // Queued answers win over the OnMessage handler, and the button defaults apply only when
    // neither exists.
    if (!FAnswers.empty()) {
        message.Answer = FAnswers.front();
        FAnswers.pop_front();
    } else if (OnMessage) {
        message.Answer = OnMessage(message);
    } else if (HasButton(buttons, mbOK)) {
        message.Answer = mrOk;
    } else if (HasButton(buttons, mbNo)) {
        message.Answer = mrNo;
    } else if (HasButton(buttons, mbCancel)) {
        message.Answer = mrCancel;
    } else if (HasButton(buttons, mbAbort)) {
        message.Answer = mrAbort;
    } else {
        message.Answer = mrCancel;
        for (int b = mbYes; b <= mbAll; ++b)
            if (HasButton(buttons, static_cast<TMsgDlgBtn>(b))) {
                message.Answer = ResultOfButton(static_cast<TMsgDlgBtn>(b));
                break;
            }
    }
    // Recorded after the answer is known, so OnMessage does not yet find this message in the list.
    FMessages.push_back(message);
    return message.Answer;
}

bool THeadlessApplication::ShowHelp(const std::string& helpFile, const std::string& topic) {
    FHelpRequests.push_back({helpFile, topic});
    return !helpFile.empty();
}
