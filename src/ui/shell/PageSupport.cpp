/*
 * Gives a page the context's link and dialogs, with fallbacks when the program has not set them.
 */
#include "shell/PageSupport.h"

#include "link/DriveLink.h"
#include "link/TermiosSerialPort.h"
#include "shell/AppContext.h"
#include "shell/UserDialogs.h"

namespace tevra {
namespace {

class SilentDialogs : public UserDialogs {
  public:
    void showMessage(const QString&, const QString&, MessageIcon) override {}
    // Every message is dropped and every question is answered no.
    bool askYesNo(const QString&, const QString&, MessageIcon) override { return false; }
};

}  // namespace

DriveLink& PageLink(AppContext& ctx) {
    // Created on first use and stored in the context, so later calls return the same link.
    if (!ctx.link) {
        ctx.link = std::make_unique<DriveLink>(std::make_unique<TermiosSerialPort>());
    }
    return *ctx.link;
}

UserDialogs& PageDialogs(AppContext& ctx) {
    static SilentDialogs silent;
    return ctx.dialogs != nullptr ? *ctx.dialogs : silent;
}

}  // namespace tevra
