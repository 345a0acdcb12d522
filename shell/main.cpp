#include <csignal>

#include "kit/kit.h"
#include "shell/win_main.h"

// A termination request takes the same road as closing the window, so the player's
// files are written on the way out.
static void RequestCloseOnSignal(int)
{
    KitRequestClose();
}

int main()
{
    struct sigaction action {};
    action.sa_handler = RequestCloseOnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    return WinMain();
}
