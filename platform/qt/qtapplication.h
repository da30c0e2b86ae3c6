#pragma once
// The application services on Qt: message processing through the event loop, message boxes
// through QMessageBox, the screen from QScreen, help through a replaceable help viewer.

#include "platform/application.h"

#include <functional>
#include <string>

class QWidget;

// Shows a topic of a help file; returns false when it cannot. The file name is resolved
// already (an existing file, absolute); topic is an anchor name, empty for the contents.
using THelpViewer = std::function<bool(const std::string& helpFile, const std::string& topic)>;

class TQtApplication : public TApplication {
public:
    void ProcessMessages() override;
    void HandleMessage() override;
    TModalResult MessageDlg(const std::string& text, const std::string& caption, TMsgDlgType type,
                            TMsgDlgButtons buttons) override;
    using TApplication::MessageDlg;
    bool ShowHelp(const std::string& helpFile, const std::string& topic) override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;

    // The help window of the host; without one, help files open in the desktop's browser at
    // the topic's anchor. A viewer that `showsMissingFiles` is also handed a help file that
    // cannot be found (by the name given), so that it can say so itself.
    void SetHelpViewer(THelpViewer viewer, bool showsMissingFiles = false) {
        FHelpViewer = std::move(viewer);
        FViewerShowsMissingFiles = showsMissingFiles;
    }

    // Where a help file named in the configuration lives: an absolute path as it stands, a
    // bare name in the program's folder. A ".hlp" name stands for the ".html" (or ".htm") file
    // of the same name. Empty when no such file exists.
    static std::string ResolveHelpFile(const std::string& helpFile);

private:
    THelpViewer FHelpViewer;
    bool FViewerShowsMissingFiles = false;
};

// Makes a TQtApplication the current application (once; later calls return the same one).
// Call after the QApplication exists.
TQtApplication& InstallQtApplication();
