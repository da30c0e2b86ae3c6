// Every test process gets its own empty settings and state folders, so a window that saves its
// settings or keeps a recovery copy never touches the user's own and never hands them on to the
// next test.

#include <cstdlib>
#include <string>

namespace {

struct IsolatedSettings {
    IsolatedSettings() {
        std::string pattern = "/tmp/wren-test-config-XXXXXX";
        if (mkdtemp(pattern.data())) setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
        std::string state = "/tmp/wren-test-state-XXXXXX";
        if (mkdtemp(state.data())) setenv("XDG_STATE_HOME", state.c_str(), 1);
    }
};

const IsolatedSettings isolatedSettings;

} // namespace
