/*
 * Registers the travel timetable and flight screen classes with the console's screen registry by
 * class name; each factory builds the widget for the given context and parent.
 */
#include "travel/travel_screens.h"

#include "travel/flight_search.h"
#include "travel/train_timetable.h"

namespace tago {

void RegisterTravelScreens(ScreenRegistry& registry) {
    registry.Add("Tf_kaiBaru", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_kaiBaru(ctx, parent);
    });
    registry.Add("Tf_pesawat", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_pesawat(ctx, parent);
    });
}

}  // namespace tago
