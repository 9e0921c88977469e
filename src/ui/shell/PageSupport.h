#pragma once

namespace tevra {

struct AppContext;
class DriveLink;
class UserDialogs;

// The program's one link. A page built before the program set up its link (a window test
// of one page) gets one that never opens, kept in the context for the other pages.
DriveLink& PageLink(AppContext& ctx);
// The program's message boxes; silent ones until the application sets its own.
UserDialogs& PageDialogs(AppContext& ctx);

}  // namespace tevra
