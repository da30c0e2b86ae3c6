#pragma once
// Shared by the rich text control's tests: the application object and a fresh control.

#include "app/richtext/rxrichedit.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Tests of several files share one application object, made by whichever runs first.
inline void EnsureApplication() {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

class RxRichEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        Edit = std::make_unique<TRxRichEdit>();
        Edit->resize(400, 300);
        ASSERT_TRUE(Dir.isValid());
    }

    QString PathOf(const QString& name) const { return QDir(Dir.path()).filePath(name); }

    // Types text at the caret as the user would (one undo step per call).
    void Type(const QString& text) { Edit->SetSelText(text); }

    std::unique_ptr<TRxRichEdit> Edit;
    QTemporaryDir Dir;
};
