// The View switches, Exit, and the commands still to be filled in: edit commands, find, insert,
// print and printer set-up, spell check, help, About, links and the settings store. Each of the
// latter is its own handler, wired to its menu item or button, and does nothing yet.

#include "app/panels.h"
#include "app/umain.h"

#include <QAction>
#include <QScrollArea>

void Tzmainform::ToolbarVisible1Click() {
    // The menu item has already inverted its check mark.
    Panel2->setVisible(ToolbarVisible1->isChecked());
}

void Tzmainform::Colorpanelvisible1Click() {
    ScrollBox1->setVisible(ColorPanelVisible1->isChecked());
}

void Tzmainform::Wordwrap1Click() {
    const bool modified = RichEdit1->Modified();
    RichEdit1->SetWordWrap(Wordwrap1->isChecked());
    RichEdit1->SetModified(modified);
}

void Tzmainform::Exit1Click() {
    close();
}

// ---- Still to be filled in ----

void Tzmainform::Undo1Click() {}
void Tzmainform::Redo1Click() {}
void Tzmainform::Cut1Click() {}
void Tzmainform::Copy1Click() {}
void Tzmainform::Paste1Click() {}
void Tzmainform::Delete1click() {}
void Tzmainform::Selectall1Click() {}
void Tzmainform::Find1Click() {}
void Tzmainform::Insertpicture1Click() {}
void Tzmainform::Insertobject1Click() {}
void Tzmainform::Print1Click() {}
void Tzmainform::SpeedButton7Click() {}
void Tzmainform::PrinterSetup1Click() {}
void Tzmainform::SpeedButton6Click() {}
void Tzmainform::Contents1Click() {}
void Tzmainform::About1Click() {}
void Tzmainform::RichEdit1URLClick(const QString&, Qt::MouseButton) {}
