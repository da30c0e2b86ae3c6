// Every test process gets its own empty settings folder, so a window that saves its settings
// never touches the user's own and never hands them on to the next test.

#include <cstdlib>
#include <string>

namespace {

struct IsolatedSettings {
    IsolatedSettings() {
        std::string pattern = "/tmp/wren-test-config-XXXXXX";
        if (mkdtemp(pattern.data())) setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    }
};

const IsolatedSettings isolatedSettings;

} // namespace
