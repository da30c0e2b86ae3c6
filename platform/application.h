#pragma once
// The application object as the spell checker and the editor see it: message processing for
// nested waits, message boxes, the standard error box, help, the screen and the title.
//
// One instance is current at a time (`Application()`). The default is a headless one that
// answers message boxes from a script and records what was shown, so check runs can be driven
// in tests and command-line tools; the Qt layer installs its own at start-up.

#include "platform/geometry.h"

#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <vector>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbHelp };

// A set of TMsgDlgBtn, bit n being the member with ordinal n.
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons MsgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    TMsgDlgButtons set = 0;
    for (TMsgDlgBtn b : buttons)
        set |= 1u << b;
    return set;
}
constexpr bool HasButton(TMsgDlgButtons set, TMsgDlgBtn b) {
    return (set >> b) & 1u;
}

constexpr TMsgDlgButtons mbOKOnly = 1u << mbOK;
constexpr TMsgDlgButtons mbYesNo = (1u << mbYes) | (1u << mbNo);
constexpr TMsgDlgButtons mbYesNoCancel = (1u << mbYes) | (1u << mbNo) | (1u << mbCancel);
constexpr TMsgDlgButtons mbOKCancel = (1u << mbOK) | (1u << mbCancel);
constexpr TMsgDlgButtons mbAbortOnly = 1u << mbAbort;

// The answer of a message box (or a modal form): which button closed it.
enum TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
};

// The result a button gives when it closes a message box.
TModalResult ResultOfButton(TMsgDlgBtn button);

// The standard error box's text for an error message: a full stop is added when the last
// character sorts after the full stop in byte order ("Disk full" gets one; "Done." and "Oops!"
// do not).
std::string StandardErrorText(const std::string& message);

// Help commands besides showing a topic.
enum THelpCommand { hcContents };

class TApplication {
public:
    virtual ~TApplication() = default;

    // Handles every message waiting in the queue and returns (never blocks).
    virtual void ProcessMessages() = 0;
    // Waits for the next message and handles what is waiting, for loops that wait on the user;
    // hosts without a queue to wait on just process what is there.
    virtual void HandleMessage() { ProcessMessages(); }

    // A message box with the given text, caption (empty: the application title), kind and
    // buttons. Returns the button pressed, mrCancel when it was closed without one.
    virtual TModalResult MessageDlg(const std::string& text, const std::string& caption,
                                    TMsgDlgType type, TMsgDlgButtons buttons) = 0;
    TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
        return MessageDlg(text, std::string(), type, buttons);
    }

    // The standard error box: the title as caption, StandardErrorText, an error icon, OK.
    void ShowException(const std::exception& error);
    void ShowErrorMessage(const std::string& message);
    // For catch blocks at an event-handler boundary: shows the error in flight.
    void HandleException();

    // Help in the current help file. A topic is a name ("HID_N0001") or a context number.
    bool HelpContext(int context) { return ShowHelp(FHelpFile, std::to_string(context)); }
    bool HelpJump(const std::string& topic) { return ShowHelp(FHelpFile, topic); }
    bool HelpCommand(THelpCommand command);
    // Shows a topic (empty: the contents) of a help file. False when there is no help to show.
    virtual bool ShowHelp(const std::string& helpFile, const std::string& topic) = 0;

    // The primary screen's size in pixels.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;

    const std::string& Title() const { return FTitle; }
    virtual void SetTitle(const std::string& title) { FTitle = title; }
    // The current help file (a host may swap it while one of its dialogs is active).
    const std::string& HelpFile() const { return FHelpFile; }
    void SetHelpFile(const std::string& file) { FHelpFile = file; }

protected:
    std::string FTitle;
    std::string FHelpFile;
};

// The current application. Never null: a headless one serves until another is installed.
TApplication& Application();
// Installs app as the current application (not owned; null restores the headless default).
// Returns the one that was current.
TApplication* SetApplication(TApplication* app);

// Runs the given application while it lives, then puts back the one that was current.
class TApplicationScope {
public:
    explicit TApplicationScope(TApplication& app) : FPrevious(SetApplication(&app)) {}
    ~TApplicationScope() { SetApplication(FPrevious); }
    TApplicationScope(const TApplicationScope&) = delete;
    TApplicationScope& operator=(const TApplicationScope&) = delete;

private:
    TApplication* FPrevious;
};

// Headless application for tests and command-line tools. Message boxes are answered from a
// script (or a default rule) and logged; posted tasks run in ProcessMessages, which is how a
// scripted user acts while a check run waits.
class THeadlessApplication : public TApplication {
public:
    struct TMessage {
        std::string Text;
        std::string Caption;
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
        TModalResult Answer;
    };
    struct THelpRequest {
        std::string HelpFile;
        std::string Topic;
    };

    void ProcessMessages() override;
    TModalResult MessageDlg(const std::string& text, const std::string& caption, TMsgDlgType type,
                            TMsgDlgButtons buttons) override;
    using TApplication::MessageDlg;
    bool ShowHelp(const std::string& helpFile, const std::string& topic) override;
    int ScreenWidth() const override { return FScreenWidth; }
    int ScreenHeight() const override { return FScreenHeight; }

    void SetScreenSize(int width, int height) {
        FScreenWidth = width;
        FScreenHeight = height;
    }

    // Queues work for the next ProcessMessages (one task per call, in order). Tasks posted by
    // a task run in a later call.
    void Post(std::function<void()> task) { FPosted.push_back(std::move(task)); }
    bool HasPosted() const { return !FPosted.empty(); }
    // Called on every ProcessMessages before the posted tasks (a scripted user's hook).
    std::function<void()> OnProcessMessages;
    int ProcessMessagesCalls() const { return FProcessCalls; }

    // Answers for the next message boxes, in order. Without one the box is answered by the
    // default rule: OK, else No, else Cancel, else Abort, else the first button offered.
    void QueueAnswer(TModalResult answer) { FAnswers.push_back(answer); }
    // When set, every message box is answered by this instead (after scripted answers).
    std::function<TModalResult(const TMessage&)> OnMessage;

    const std::vector<TMessage>& Messages() const { return FMessages; }
    const std::vector<THelpRequest>& HelpRequests() const { return FHelpRequests; }
    void ClearLog() {
        FMessages.clear();
        FHelpRequests.clear();
    }

private:
    std::deque<std::function<void()>> FPosted;
    std::deque<TModalResult> FAnswers;
    std::vector<TMessage> FMessages;
    std::vector<THelpRequest> FHelpRequests;
    int FScreenWidth = 1024;
    int FScreenHeight = 768;
    int FProcessCalls = 0;
};
