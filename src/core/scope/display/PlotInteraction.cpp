/*
 * Turns mouse events over the plot into edits of the model's zero lines, measurement lines,
 * trigger level and mouse axis, and keeps the marker captions that show those levels. A left press
 * picks at most one object into grab_. Moves drag the held object, and a release inside the plot
 * drops it; clicking a marker takes the hold or drops it. Changes to the trigger level go through
 * the setTriggerLevel callback and never straight into the model. A channel's shift (ChannelShift
 * × kShiftStep pixels) moves both its received line and its compare line. It is folded into their
 * ZeroLine values as soon as either line is taken.
 */
#include "scope/display/PlotInteraction.h"

#include <algorithm>

#include "scope/WaveModel.h"
#include "scope/display/MarkerLabel.h"

namespace tevra {

namespace {

// Both edges count as inside, unlike the release test in mouseUp, which leaves them out.
bool insidePlot(int x, int y) {
    return x >= 0 && x <= plot::kWidth && y >= 0 && y <= plot::kHeight;
}

// Zero lines are 16-bit with 0x8000 meaning "off": a folded or dragged line is kept in the
// range of lines that read back as on.
uint16_t zeroLineValue(int y) {
    return static_cast<uint16_t>(std::clamp(y, 0, kZeroLineOnLimit));
}

}  // namespace

PlotInteraction::PlotInteraction(WaveModel& model, std::function<void(int)> setTriggerLevel)
    : model_(model), setTriggerLevel_(std::move(setTriggerLevel)) {
    // The captions start from the model's levels as they are at construction.
    titleAllMarkers();
}

int PlotInteraction::receivedLevel(int channel) const {
    return model_.Channels[channel].zeroLevel();
}

int PlotInteraction::compareLevel(int channel) const {
    // The compare line moves with the shift of its received channel. Its drawn level is its own
    // ZeroLine plus that shift in pixels.
    return int(model_.Compare[channel].ZeroLine) +
           plot::kShiftStep * int(model_.Channels[channel].ChannelShift);
}

bool PlotInteraction::receivedShown(int channel) const {
    return model_.Channels[channel].isOn();
}

bool PlotInteraction::compareShown(int channel, const PlotContext& context) const {
    // The line is shown only in compare mode, when the context does not hide compare lines, and
    // when the line itself is on.
    return model_.WaveModeFlags[1] && !context.compareHidden && model_.Compare[channel].isOn();
}

bool PlotInteraction::integralShown(int channel) const {
    return model_.WaveModeFlags[2] && model_.Integral[channel].isOn();
}

bool PlotInteraction::derivativeShown(int channel) const {
    return model_.WaveModeFlags[3] && model_.Derivative[channel].isOn();
}

bool PlotInteraction::triggerShown() const {
    return model_.Trigger.Armed.load();
}

void PlotInteraction::titleReceivedMarker(int channel) {
    const WaveChannel& ch = model_.Channels[channel];
    // An off channel's caption shows the level it keeps in its backup, so the marker still names
    // where the line will come back.
    receivedCaption_[channel] =
        plot::markerText(channel + 1, ch.isOn() ? ch.zeroLevel() : int(ch.ZeroLineBackup), false);
}

void PlotInteraction::titleAllMarkers() {
    for (int n = 0; n < plot::kChannels; ++n) {
        titleReceivedMarker(n);
        compareCaption_[n] = plot::markerText(n + 1, compareLevel(n), false);
        integralCaption_[n] =
            QStringLiteral("I1.") + plot::markerText(n + 1, model_.Integral[n].ZeroLine, false);
        derivativeCaption_[n] =
            QStringLiteral("D1.") + plot::markerText(n + 1, model_.Derivative[n].ZeroLine, false);
    }
}

void PlotInteraction::setChannelOn(int channel, bool on) {
    WaveChannel& ch = model_.Channels[channel];
    if (on) {
        if (!ch.isOn()) {
            ch.switchOn();
        }
        // The caption shows the backup level even when the channel was already on.
        receivedCaption_[channel] = plot::markerText(channel + 1, ch.ZeroLineBackup, false);
        return;
    }
    ch.switchOff();
    // An off channel's zero line must not follow the mouse: that would switch it on again.
    if (isGrabbed(PlotObject::ReceivedZero, channel)) {
        grab_ = {};
    }
}

// Saves the drawn levels of all lines that are on into their backups. Received and compare levels
// include the shift and are kept within the on range. Integral and derivative lines are copied as
// they are.
void PlotInteraction::keepZeroLevelBackups() {
    for (int n = 0; n < plot::kChannels; ++n) {
        WaveChannel& ch = model_.Channels[n];
        if (ch.isOn()) {
            ch.ZeroLineBackup = zeroLineValue(ch.zeroLevel());
        }
        if (model_.WaveModeFlags[1] && model_.Compare[n].isOn()) {
            model_.Compare[n].ZeroLineBackup = zeroLineValue(compareLevel(n));
        }
        if (model_.WaveModeFlags[2] && model_.Integral[n].isOn()) {
            model_.Integral[n].ZeroLineBackup = model_.Integral[n].ZeroLine;
        }
        if (model_.WaveModeFlags[3] && model_.Derivative[n].isOn()) {
            model_.Derivative[n].ZeroLineBackup = model_.Derivative[n].ZeroLine;
        }
    }
}

// Used only to choose the cursor. It tests every visible object, with no order of priority.
bool PlotInteraction::nearAnyObject(int x, int y, const PlotContext& context) const {
    if (triggerShown() && plot::isNear(y, model_.Trigger.TriggerLevel)) {
        return true;
    }
    if (plot::isNear(x, model_.MouseAxistX)) {
        return true;
    }
    if (model_.MeasureLinesOn && (plot::isNear(x, model_.mx1) || plot::isNear(x, model_.mx2) ||
                                  plot::isNear(y, model_.my1) || plot::isNear(y, model_.my2))) {
        return true;
    }
    for (int n = 0; n < plot::kChannels; ++n) {
        if ((receivedShown(n) && plot::isNear(y, receivedLevel(n))) ||
            (compareShown(n, context) && plot::isNear(y, compareLevel(n))) ||
            (integralShown(n) && plot::isNear(y, model_.Integral[n].ZeroLine)) ||
            (derivativeShown(n) && plot::isNear(y, model_.Derivative[n].ZeroLine))) {
            return true;
        }
    }
    return false;
}

// Where objects overlap, the first in this order wins: measurement lines (mx1, mx2, my1, my2),
// then received, integral, derivative and compare zero lines, each from channel 1 up, then the
// trigger line, then the mouse axis.
PlotGrab PlotInteraction::pick(int x, int y, const PlotContext& context) const {
    if (model_.MeasureLinesOn) {
        if (plot::isNear(x, model_.mx1)) {
            return {PlotObject::Mx1, 0};
        }
        if (plot::isNear(x, model_.mx2)) {
            return {PlotObject::Mx2, 0};
        }
        if (plot::isNear(y, model_.my1)) {
            return {PlotObject::My1, 0};
        }
        if (plot::isNear(y, model_.my2)) {
            return {PlotObject::My2, 0};
        }
    }
    for (int n = 0; n < plot::kChannels; ++n) {
        if (receivedShown(n) && plot::isNear(y, receivedLevel(n))) {
            return {PlotObject::ReceivedZero, n};
        }
    }
    for (int n = 0; n < plot::kChannels; ++n) {
        if (integralShown(n) && plot::isNear(y, model_.Integral[n].ZeroLine)) {
            return {PlotObject::IntegralZero, n};
        }
    }
    for (int n = 0; n < plot::kChannels; ++n) {
        if (derivativeShown(n) && plot::isNear(y, model_.Derivative[n].ZeroLine)) {
            return {PlotObject::DerivativeZero, n};
        }
    }
    for (int n = 0; n < plot::kChannels; ++n) {
        if (compareShown(n, context) && plot::isNear(y, compareLevel(n))) {
            return {PlotObject::CompareZero, n};
        }
    }
    if (triggerShown() && plot::isNear(y, model_.Trigger.TriggerLevel)) {
        return {PlotObject::TriggerLevel, 0};
    }
    if (plot::isNear(x, model_.MouseAxistX)) {
        return {PlotObject::MouseAxis, 0};
    }
    return {};
}

void PlotInteraction::foldShift(int channel) {
    WaveChannel& ch = model_.Channels[channel];
    const int shift = plot::kShiftStep * int(ch.ChannelShift);
    if (shift == 0) {
        return;
    }
    // Only lines that are on take the shift: an off line (0x8000) stays off.
    if (ch.isOn()) {
        // The line keeps its drawn level while the shift moves into ZeroLine. For example,
        // ZeroLine 200 with a 30-pixel shift becomes ZeroLine 230 with shift 0, unless the clamp
        // cuts it.
        ch.ZeroLine = zeroLineValue(int(ch.ZeroLine) + shift);
    }
    CompareChannel& cmp = model_.Compare[channel];
    if (cmp.isOn()) {
        cmp.ZeroLine = zeroLineValue(int(cmp.ZeroLine) + shift);
    }
    ch.ChannelShift = 0;
}

void PlotInteraction::takeHold(const PlotGrab& grab) {
    // The shift is folded before the hold so that the drag starts from the drawn level. Later
    // moves then set ZeroLine directly, with no shift added on top.
    if (grab.object == PlotObject::ReceivedZero || grab.object == PlotObject::CompareZero) {
        foldShift(grab.channel);
    }
    grab_ = grab;
}

PlotAction PlotInteraction::mouseDown(int x, int y, bool rightButton, const PlotContext& context) {
    PlotAction action;
    // Presses outside the plot are ignored. A right press only asks for the popup menu and takes
    // nothing.
    if (!insidePlot(x, y)) {
        return action;
    }
    if (rightButton) {
        action.popupMenu = true;
        return action;
    }
    // While an object is held, a press does not pick another; the hold ends only through a release
    // inside the plot or a marker click.
    if (grab_.any()) {
        return action;
    }
    const PlotGrab grab = pick(x, y, context);
    if (grab.any()) {
        takeHold(grab);
        action.changed = true;
    }
    return action;
}

PlotAction PlotInteraction::mouseMove(int x, int y, const PlotContext& context) {
    PlotAction action;
    if (!insidePlot(x, y)) {
        cursor_ = PlotCursor::Default;
        return action;
    }
    cursor_ = nearAnyObject(x, y, context) ? PlotCursor::Hand : PlotCursor::Cross;

    // With nothing held, grab_.object is None and the move only updates the cursor.
    const int n = grab_.channel;
    switch (grab_.object) {
        case PlotObject::ReceivedZero:
            if (y > 5 && y < 515 && x < plot::kWidth) {
                const int before = receivedLevel(n);
                // The shift is cleared so the line is drawn exactly at y, which is also the value
                // shown in the caption.
                model_.Channels[n].ChannelShift = 0;
                model_.Channels[n].ZeroLine = zeroLineValue(y);
                receivedCaption_[n] = plot::markerText(n + 1, y, true);
                // The trigger line keeps its distance from the trigger channel's zero level.
                if (model_.Trigger.Channel.load() == n + 1 && y != before) {
                    setTriggerLevel_(int(model_.Trigger.TriggerLevel) + y - before);
                }
                action.changed = true;
            }
            break;
        case PlotObject::IntegralZero:
        case PlotObject::DerivativeZero:
            if (y > 4 && y <= 515 && x < plot::kWidth) {
                auto& line = grab_.object == PlotObject::IntegralZero ? model_.Integral[n]
                                                                      : model_.Derivative[n];
                auto& caption = grab_.object == PlotObject::IntegralZero ? integralCaption_[n]
                                                                         : derivativeCaption_[n];
                line.ZeroLine = zeroLineValue(y);
                caption = (grab_.object == PlotObject::IntegralZero ? QStringLiteral("I1.")
                                                                    : QStringLiteral("D1.")) +
                          plot::markerText(n + 1, y, true);
                action.changed = true;
            }
            break;
        case PlotObject::CompareZero:
            if (y > 5 && y < 515 && x < plot::kWidth) {
                // A shift set while the line is held is folded in again before the line follows y.
                foldShift(n);
                model_.Compare[n].ZeroLine = zeroLineValue(y);
                compareCaption_[n] = plot::markerText(n + 1, y, true);
                action.changed = true;
            }
            break;
        case PlotObject::Mx1:
        case PlotObject::Mx2:
        case PlotObject::My1:
        case PlotObject::My2:
            // Measurement lines move only while they are switched on, and they stay within x
            // 6..794 and y 5..515.
            if (model_.MeasureLinesOn && y >= 5 && y <= 515 && x >= 6 && x <= 794) {
                switch (grab_.object) {
                    case PlotObject::Mx1:
                        model_.mx1 = x;
                        break;
                    case PlotObject::Mx2:
                        model_.mx2 = x;
                        break;
                    case PlotObject::My1:
                        model_.my1 = y;
                        break;
                    default:
                        model_.my2 = y;
                        break;
                }
                action.changed = true;
            }
            break;
        case PlotObject::TriggerLevel:
            if (y >= 5 && y <= 515 && x < plot::kWidth) {
                // The new level is handed to the callback; the model's TriggerLevel changes only
                // if the callback sets it.
                setTriggerLevel_(y);
                action.changed = true;
            }
            break;
        case PlotObject::MouseAxis:
            // Only x is bounded here; y is stored as given, which the insidePlot test above
            // already limits.
            if (x > 4 && x <= 795) {
                model_.MouseAxistX = x;
                model_.MouseAxistY = y;
                action.changed = true;
            }
            break;
        case PlotObject::None:
            break;
    }
    return action;
}

PlotAction PlotInteraction::mouseUp(int x, int y, const PlotContext&) {
    PlotAction action;
    // Released outside the plot: the object stays held.
    if (!(x > 0 && x < plot::kWidth && y > 0 && y < plot::kHeight)) {
        return action;
    }
    if (grab_.any()) {
        grab_ = {};
        action.changed = true;
    }
    return action;
}

PlotAction PlotInteraction::markerClicked(PlotObject kind, int channel, const PlotContext&) {
    PlotAction action;
    action.changed = true;
    // Clicking the marker of the object already held drops it; clicking any other marker replaces
    // the current hold.
    if (isGrabbed(kind, channel)) {
        grab_ = {};
        return action;
    }
    // The marker of an off received channel cannot be taken, and nothing is reported as changed.
    if (kind == PlotObject::ReceivedZero && !receivedShown(channel)) {
        action.changed = false;
        return action;
    }
    takeHold({kind, channel});
    return action;
}

PlotAction PlotInteraction::measureLabelClicked() {
    PlotAction action;
    // Does nothing while the mouse axis is held; otherwise each click toggles the hold of
    // measurement line my1.
    if (isGrabbed(PlotObject::MouseAxis)) {
        return action;
    }
    grab_ = isGrabbed(PlotObject::My1) ? PlotGrab{} : PlotGrab{PlotObject::My1, 0};
    action.changed = true;
    return action;
}

PlotAction PlotInteraction::shiftChanged(int channel, int position) {
    WaveChannel& ch = model_.Channels[channel];
    // The position is kept within −800..800 before it is stored in the 16-bit shift.
    ch.ChannelShift = static_cast<int16_t>(std::clamp(position, -800, 800));
    receivedCaption_[channel] = plot::markerText(channel + 1, receivedLevel(channel), true);
    if (model_.Compare[channel].isOn()) {
        compareCaption_[channel] = plot::markerText(channel + 1, compareLevel(channel), true);
    }
    // The same level is passed back so that the callback works out the threshold again from the
    // new shift.
    setTriggerLevel_(model_.Trigger.TriggerLevel);
    return {false, true};
}

}  // namespace tevra
