// Where the screens of every layer meet: product, collective and travel screens register by
// the class name the console's actions use; the console and the collective sync hook in.
// main() and the tests that check the console's actions call the same function.
#pragma once

namespace tago {

class AppContext;

void RegisterScreens(AppContext& ctx);

}  // namespace tago
