// The clipboard's text on the host: set and queried on the display thread.
// The host keeps UTF-8 with LF line ends; the layer has code page 850 with
// CR LF (hosttext.h).
#include "platform/display/sdlbackend.h"

#include "platform/display/hosttext.h"

namespace plat::display {

bool SdlBackend::setClipboardText(const std::string& text)
{
    std::string host = clipboardTextToHost(text);
    post([host] { SDL_SetClipboardText(host.c_str()); });
    return true;
}

bool SdlBackend::queryClipboardText(std::string& text)
{
    auto result = std::make_shared<std::string>();
    if (!call(
            [result] {
                if (!SDL_HasClipboardText())
                    return;
                if (char* host = SDL_GetClipboardText()) {
                    *result = clipboardTextFromHost(host);
                    SDL_free(host);
                }
            },
            false))
        return false;
    text = *result;
    return true;
}

} // namespace plat::display
