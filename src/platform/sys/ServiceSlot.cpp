/*
 * Records a screen call and opens that screen; name and parameters are copied out before the call
 * is moved away.
 */
#include "platform/sys/ServiceSlot.h"

#include "platform/ui/Screens.h"

void openUnavailable(CallLog<ScreenCall>& log, QWidget& owner, ScreenCall call)
{
    ScreenParams params;
    for (auto it = call.params.cbegin(); it != call.params.cend(); ++it)
        params.append({it.key(), it.value()});
    const QString name = call.routine;
    log.record(std::move(call));
    openScreen(name, params, &owner);
}
