#include "platform/controls/cliptext.h"

#include <mutex>

namespace plat::controls {

namespace {

std::mutex g_mutex;
std::string g_text;
bool g_hasText = false;

} // namespace

void setClipboardText(const std::string& text)
{
    std::lock_guard lk(g_mutex);
    g_text = text;
    g_hasText = true;
}

bool queryClipboardText(std::string& text)
{
    std::lock_guard lk(g_mutex);
    if (!g_hasText)
        return false;
    text = g_text;
    return true;
}

} // namespace plat::controls
