/*
 * Passes a tip to the single installed handler, kept in a function-local static; installing an
 * empty handler restores logging.
 */
#include "drawing/BoardTip.h"

#include "engine/core/Log.h"

namespace {
BoardTip::Handler& BoardTipHandler() {
    static BoardTip::Handler h;
    return h;
}
}  // namespace

void BoardTip::Install(Handler h) { BoardTipHandler() = std::move(h); }

void BoardTip::Show(const std::string& text, int kind) {
    if (BoardTipHandler())
        BoardTipHandler()(text, kind);
    else
        engine::Log::Info("tip: " + text);
}
