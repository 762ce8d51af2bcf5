#include "model/ModelHost.h"

#include "app/SessionState.h"
#include "ui/UserInterface.h"

#include <string>

namespace orvanta {

void ModelHost::tellSizesTruncated()
{
    const std::string text = "Maximum size truncated to 250 units; results could be compromised";
    const std::string title = "Abs(size) exceeds the maximum of 250 units";
    SessionState& running = session();
    if (!running.profileRunning && !running.bayesRunning) {
        ui().showMessage(text, title, Buttons::OK, Icon::Exclamation);
        return;
    }
    const Answer answer =
        ui().showMessage(text + "\n\nInterrupt calculations?", title, Buttons::YesNo, Icon::Question);
    if (answer != Answer::Yes)
        return;
    if (running.profileRunning)
        running.profileInterrupt = true;
    if (running.bayesRunning)
        running.bayesInterrupt = true;
}

} // namespace orvanta
