// The headless backend: nothing is shown on the host. The desktop exists as
// a framebuffer composed on demand (composeDesktop), input comes from the
// automation interface, beeps are only recorded.
#include "platform/display/display.h"

#include "platform/window/wm.h"

namespace plat::display {

namespace {

constexpr LONG kScreenWidth = 1024;
constexpr LONG kScreenHeight = 768;

class HeadlessBackend final : public Backend {
public:
    const char* name() const override { return "headless"; }
    bool start() override
    {
        wm::setScreenSize(kScreenWidth, kScreenHeight);
        return true;
    }
};

} // namespace

std::unique_ptr<Backend> makeHeadlessBackend()
{
    return std::make_unique<HeadlessBackend>();
}

} // namespace plat::display
