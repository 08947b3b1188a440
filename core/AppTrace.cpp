/*
 * Passes lines of text to one process-wide sink and drops them while none is installed.
 */
#include "core/AppTrace.h"

namespace {
AppTrace::Sink g_sink;
}

void AppTrace::setSink(Sink sink)
{
    g_sink = std::move(sink);
}

void AppTrace::emit(const std::string& topic, const std::string& text)
{
    if (g_sink) {
        g_sink(topic, text);
    }
}

void AppTrace::dialog(const std::string& text, const std::vector<std::string>& buttons)
{
    // Leaves before the line is put together, so an unwatched dialog costs no string building.
    if (!g_sink) {
        return;
    }
    // Text "Quit?" with buttons Yes and No becomes 「Quit?」 [Yes] [No].
    std::string line = "「" + text + "」";
    for (const std::string& caption : buttons) {
        line += " [" + caption + "]";
    }
    g_sink("dialog", line);
}
