/*
 * Holds the connection page's logic over the one DriveLink in AppContext. Connect first tries the
 * port and baud chosen in the view, then scans every listed port with PortExists and ScanPort
 * across baud::kScanOrder. tryPort records each combination it tries, and only a success copies it
 * into portInUse_ and baudIndexInUse_ and saves it under ComSet. After connecting, the drive
 * identity is read and connectedListeners run before the scheduler timer is enabled. Disconnect
 * and a failed Connect stop the timer and close the port.
 */
#include "shell/ConnectionController.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "ini/IniFile.h"
#include "shell/AppContext.h"
#include "shell/BaudTable.h"
#include "shell/PollingScheduler.h"
#include "text/Gbk.h"
#include "text/TextUtil.h"

namespace tevra {
namespace {

const QString kComSet = QStringLiteral("ComSet");
const QString kFramConnect = QStringLiteral("framConnect");
const QString kReadFailed = QStringLiteral(u"获取失败！");

void setSchedulerTimer(AppContext& ctx, bool enabled) {
    // The scheduler pointer stays null until the main window sets it, so the timer is switched
    // only when one exists.
    if (ctx.scheduler) {
        ctx.scheduler->setTimerEnabled(enabled);
    }
}

}  // namespace

ComSet ReadComSet(const IniFile& config) {
    ComSet s;
    s.Port = config.readString(kComSet, QStringLiteral("Port"));
    s.Baud = config.readInt(kComSet, QStringLiteral("Baud"), 0);
    return s;
}

int ReadStationSetting(const IniFile& config) {
    const int station = config.readInt(kFramConnect, QStringLiteral("MachNoCom"), 0);
    // A stored station outside 0..255 falls back to 0, e.g. 300 gives 0.
    return (station >= 0 && station <= 255) ? station : 0;
}

void WriteStationSetting(IniFile& config, int station) {
    config.writeInt(kFramConnect, QStringLiteral("MachNoCom"), station);
}

QString StationItemText(int station) {
    // Only the low byte is shown as two hexadecimal digits, e.g. 10 gives "0A号" and 256 gives
    // "00号".
    return hexText(static_cast<uint64_t>(station & 0xFF), 2) + QStringLiteral(u"号");
}

QString PortDevicePath(const QString& name) {
    const QString t = trimText(name);
    if (t.isEmpty()) {
        return QString();
    }
    // A name starting with '/' is already a device path and is kept as typed.
    if (t.startsWith(u'/')) {
        return t;
    }
    // "COM3" or "com 3" becomes /dev/ttyS2, because system ports count from ttyS0. "COM0" gives an
    // empty path.
    static const QRegularExpression com(QStringLiteral("^com\\s*(\\d+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = com.match(t);
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        return n >= 1 ? QStringLiteral("/dev/ttyS%1").arg(n - 1) : QString();
    }
    // Any other name is taken as a device under /dev, e.g. "ttyUSB0" gives /dev/ttyUSB0.
    return QStringLiteral("/dev/") + t;
}

ConnectionController::ConnectionController(AppContext& ctx, ConnectionView& view,
                                           PortFactory portFactory)
    : ctx_(ctx), view_(view), portFactory_(std::move(portFactory)) {}

QString ConnectionController::failureText() {
    return QStringLiteral(u"连接失败，请检查通信设置是否正常！");
}

void ConnectionController::LinkButClick() {
    if (ctx_.link->isConnected()) {
        Disconnect();
    } else {
        Connect();
    }
}

void ConnectionController::Disconnect() {
    ctx_.link->setConnected(false);
    ctx_.link->port().close();
    setSchedulerTimer(ctx_, false);
    view_.showLinkState(false);
}

bool ConnectionController::PortExists(const QString& name, QString* error) {
    const QString device = PortDevicePath(name);
    if (device.isEmpty()) {
        if (error) {
            *error = QStringLiteral(u"未指定串口");
        }
        return false;
    }
    // A separate port object is used, so the link's own port is left as it is. Without a factory
    // the check fails without setting an error.
    std::unique_ptr<SerialPort> probe = portFactory_ ? portFactory_() : nullptr;
    if (!probe) {
        return false;
    }
    const int baud = baud::Rate(baud::k115200);
    if (!probe->open(device, baud, error)) {
        return false;
    }
    probe->close();
    return true;
}

bool ConnectionController::tryPort(const QString& name, int baudIndex, QString* error) {
    SerialPort& port = ctx_.link->port();
    const QString device = PortDevicePath(name);
    const int rate = baud::Rate(baudIndex);
    triedPort_ = name;
    triedBaudIndex_ = baudIndex;
    bool opened;
    // When the same device is already open, only the rate changes, so a scan over several rates
    // does not close and reopen it each time.
    if (port.isOpen() && port.deviceName() == device) {
        opened = port.setBaudRate(rate);
    } else {
        port.close();
        opened = port.open(device, rate, error);
    }
    // An open port is not enough: the drive must also answer LinkProbe at this rate.
    return opened && ctx_.link->LinkProbe();
}

bool ConnectionController::ScanPort(const QString& name) {
    view_.showProgress(QStringLiteral(u"通信连接中，请稍候..."));
    view_.selectPort(name);
    view_.selectBaud(baud::Text(baud::k115200));
    bool ok = false;
    bool first = true;
    for (int index : baud::kScanOrder) {
        // The first pass uses the 115200 already selected above. Later passes add a progress dot
        // and show the rate before trying it.
        if (!first) {
            view_.appendProgressDot();
            view_.selectBaud(baud::Text(index));
            view_.repaintPage();
        }
        first = false;
        ok = tryPort(name, index);
        if (ok) {
            return true;
        }
    }
    return ok;
}

bool ConnectionController::Connect() {
    view_.showProgress(QStringLiteral(u"通信连接中，请稍候.."));

    // The station index is masked to one byte before it goes to the link.
    ctx_.link->setStation(static_cast<uint8_t>(view_.stationIndex() & 0xFF));
    const QString portName = trimText(view_.portText());
    // Baud text that matches no table entry falls back to 115200.
    int baudIndex = baud::IndexOf(view_.baudText());
    if (baudIndex < 0) {
        baudIndex = baud::k115200;
    }
    // A device path typed into the box joins the list, so the scan walks it too and it
    // can be chosen again.
    if (!portName.isEmpty() && !view_.portItems().contains(portName)) {
        view_.addPortItem(portName);
    }

    bool ok = false;
    QString openError;
    // The chosen port is tried only at its chosen rate. The open error is kept so the failure
    // message can show why.
    if (PortExists(portName, &openError)) {
        ok = tryPort(portName, baudIndex, &openError);
        view_.selectPort(portName);
        view_.selectBaud(baud::Text(baudIndex));
        view_.repaintPage();
    }
    if (!ok) {
        // The port is closed before the scan, so each scanned port is opened fresh. The chosen
        // port is scanned again at every rate.
        ctx_.link->port().close();
        const QStringList items = view_.portItems();
        for (const QString& item : items) {
            const QString name = trimText(item);
            if (PortExists(name) && ScanPort(name)) {
                ok = true;
                break;
            }
        }
    }
    view_.closeProgress();

    // triedPort_ and triedBaudIndex_ still hold the winning combination, because both the direct
    // try and the scan stop at the first success.
    if (ok) {
        view_.showLinkState(true);
        ctx_.link->setConnected(true);
        view_.showIdentity(ReadDriveIdentity());
        portInUse_ = triedPort_;
        baudIndexInUse_ = triedBaudIndex_;
        SaveComSet();
        // Listeners run before the timer is enabled, so pages request their first reads before
        // polling resumes.
        for (const auto& listener : ctx_.connectedListeners) {
            listener();
        }
        setSchedulerTimer(ctx_, true);
        return true;
    }

    // Failure path: the message stays up for 500 ms, and then the link is marked disconnected and
    // the port closed whatever state the attempts left.
    view_.showLinkState(false);
    view_.alertFailure();
    // The reason the chosen port could not be opened (missing device, no permission)
    // goes under the failure text: the scan cannot tell it otherwise.
    QString text = failureText();
    if (!openError.isEmpty()) {
        text += u'\n' + openError;
    }
    view_.showProgress(text);
    view_.pause(500);
    view_.closeProgress();
    ctx_.link->setConnected(false);
    setSchedulerTimer(ctx_, false);
    view_.pause(10);
    ctx_.link->port().close();
    return false;
}

DriveIdentity ConnectionController::ReadDriveIdentity() {
    return tevra::ReadDriveIdentity(*ctx_.link);
}

DriveIdentity ReadDriveIdentity(DriveLink& link) {
    DriveIdentity id;
    QString* infoLabels[] = {&id.DriTypeLab, &id.DriUseIDLab, &id.SoftVerLab, &id.SoftDateLab,
                             &id.SoftNoteLab};
    // Codes 3..7 fill the five info labels in declaration order. An item whose read fails shows
    // "获取失败！".
    for (uint8_t code = 3; code <= 7; ++code) {
        QString text;
        *infoLabels[code - 3] = link.ReadInfoString(code, text) ? text : kReadFailed;
    }

    id.MachineIdLab = StationItemText(link.station());

    const std::optional<QString> serial = ReadSerialNumberText(link);
    id.ProSeriNoLab = serial.value_or(kReadFailed);
    const std::optional<QString> info = ReadInformationNumberText(link);
    id.DriInfNumLab = info.value_or(kReadFailed);
    // Every write from now on is recorded with this drive's identity.
    link.setDriveIdentity(info.value_or(QString()), serial.value_or(QString()));
    return id;
}

void ConnectionController::LoadComSet() {
    const ComSet s = ReadComSet(ctx_.config);
    const QString port = trimText(s.Port);
    // A saved port the system does not list is added only if its device path exists now.
    if (!port.isEmpty() && !view_.portItems().contains(port) &&
        QFileInfo::exists(PortDevicePath(port))) {
        // A device the system does not list (a pseudo-terminal, a device typed last time)
        // that is still there.
        view_.addPortItem(port);
    }
    view_.selectPort(port);
    // Baud is stored as a table index. An index with no text leaves the view's selection
    // unchanged.
    const QString baudText = baud::Text(s.Baud);
    if (!baudText.isEmpty()) {
        view_.selectBaud(baudText);
    }
    // The quiet line the link waits for after a failed attempt (not shown in a window).
    const int quiet = ctx_.config.readInt(kComSet, QStringLiteral("QuietTime"),
                                          TCommunicationProtocol::kDefaultQuietMs);
    // A QuietTime outside 0..60000 ms falls back to the protocol default.
    ctx_.link->protocol().QuietTime = std::chrono::milliseconds(
        quiet >= 0 && quiet <= 60'000 ? quiet : TCommunicationProtocol::kDefaultQuietMs);
}

void ConnectionController::SaveComSet() {
    // The last successful settings are saved, not whatever the view currently shows.
    ctx_.config.writeString(kComSet, QStringLiteral("Port"), portInUse_);
    ctx_.config.writeInt(kComSet, QStringLiteral("Baud"), baudIndexInUse_);
    ctx_.config.save();
}

}  // namespace tevra
