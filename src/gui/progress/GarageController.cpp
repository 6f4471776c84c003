/*
 * Holds the owned car's id and colour and keeps the garage view, the database points and the race
 * track's picture in step. The view is made lazily by view(), and restore changes the view only
 * once it exists. Every change ends in ApplyCarColour, which emits the new picture. Buying asks
 * BuyCar, spends kCarPrice points on success and reports pointsSpent.
 */
#include "progress/GarageController.h"

#include "app/AppContext.h"
#include "app/WindowFrame.h"
#include "platform/CarsPack.h"
#include "progress/Garage.h"
#include "progress/GarageView.h"
#include "progress/Points.h"

#include <algorithm>

namespace tesmi {

GarageController::GarageController(AppContext &context, WindowFrame &frame, QWidget *window)
    : QObject(window), context_(context), frame_(frame), window_(window)
{
}

GarageView &GarageController::view()
{
    if (!view_) {
        // Made on the first open. Its colour box starts at the restored colour.
        view_ = new GarageView(context_.cars, window_);
        view_->setColour(colour_);
        connect(view_, &GarageView::colourChosen, this, &GarageController::chooseColour);
        connect(view_, &GarageView::buyClicked, this, &GarageController::buy);
        connect(view_, &GarageView::leaveClicked, this, [this] {
            view_->hide();
            emit left();
        });
        frame_.setGarage(view_);
    }
    return *view_;
}

void GarageController::restore(const QString &carId, int colour)
{
    carId_ = carId;
    // The colour is clamped to the list of names. With six names, 9 becomes 5 and -1 becomes 0.
    colour_ = std::clamp(colour, 0, int(ColourNames().size()) - 1);
    // This emits even before the garage exists, so the track shows the car from start-up.
    ApplyCarColour();
}

void GarageController::open()
{
    // view() builds the panel on first use. ApplyCarColour then emits the picture again for
    // today's date.
    view().OpenGarage(CurrentPoints(context_.db), carId_,
                      OwnedCarPicture(carId_, colour_, context_.platform.clock.today()));
    ApplyCarColour();
}

void GarageController::chooseColour(int colour)
{
    // The index comes from the colour box, which offers only its own entries.
    colour_ = colour;
    ApplyCarColour();
}

void GarageController::ApplyCarColour()
{
    const QString picture = OwnedCarPicture(carId_, colour_, context_.platform.clock.today());
    if (view_)
        view_->showOwnedCar(carId_, picture);
    emit ownedCarChanged(context_.cars.picture(picture));
}

void GarageController::buy(int card)
{
    // buy is connected only to the view's signal, so view_ already exists here.
    const Purchase purchase = BuyCar(card, CurrentPoints(context_.db), carId_);
    if (purchase.alreadyOwned) {
        context_.platform.prompts.message(kAlreadyBoughtMessage);
        return;
    }
    // The buttons are updated even when nothing was bought.
    view_->setUsableButtons(purchase.usableButtons);
    if (!purchase.bought)
        return;
    carId_ = purchase.carId;
    // The points are spent only after the purchase succeeded and carId_ holds the new car.
    SpendPoints(context_.db, kCarPrice);
    ApplyCarColour();
    view_->scrollToTop();
    emit pointsSpent();
}

} // namespace tesmi
