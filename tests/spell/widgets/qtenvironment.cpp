// One QApplication for every test of this program (widgets need it).
#include <QApplication>
#include <gtest/gtest.h>

namespace {

class TQtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_spell_dialogs";
        static char* argv[] = {name, nullptr};
        FApp = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { FApp.reset(); }

private:
    std::unique_ptr<QApplication> FApp;
};

testing::Environment* const gQtEnvironment = testing::AddGlobalTestEnvironment(new TQtEnvironment);

} // namespace
