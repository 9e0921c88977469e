/*
 * Builds a simulated drive that runs on a pseudo-terminal, and optionally a DriveLink on a real
 * serial port opened on that terminal, so tests can talk to the drive and inspect it. The
 * constructor starts the drive first and only then opens the link, because the link needs the
 * drive's device path. The destructor releases the link before it stops the drive.
 * applySelectedModel loads a model description into a running drive, and SimDriveTest gives each
 * gtest case a fresh SimDrive built from its options().
 */
#include "SimDriveFixture.h"

#include "link/TermiosSerialPort.h"

namespace tevra::test {

SimDrive::SimDrive(const SimDriveOptions& options) : options_(options) {
    // The drive's station and baud are overwritten from the top-level options, so the drive and
    // any link opened with the defaults always agree on both.
    sim::SimulatedDriveConfig config = options.drive;
    config.station = options.station;
    config.baud = options.baud;
    drive_ = std::make_unique<sim::SimulatedDrive>(config);
    QString error;
    // On a failed start the test is failed without aborting, and no link is opened, so link_ stays
    // empty.
    if (!drive_->start(&error)) {
        ADD_FAILURE() << "simulated drive did not start: " << error.toStdString();
        return;
    }
    if (options.openLink) {
        link_ = openLink();
        if (link_) {
            link_->setConnected(options.connected);
        }
    }
}

SimDrive::~SimDrive() {
    // The link is released before the drive stops, so its port is closed while the drive is still
    // running.
    link_.reset();
    drive_->stop();
}

DriveLink& SimDrive::link() {
    // When takeLink() has already run, or construction opened no link, this reports a failure and
    // then tries a fresh link, so the test can carry on.
    if (!link_) {
        ADD_FAILURE() << "no link on the simulated drive";
        link_ = openLink();
    }
    return *link_;
}

std::unique_ptr<DriveLink> SimDrive::takeLink() {
    // Leaves link_ empty, so a later link() call fails the test.
    return std::move(link_);
}

std::unique_ptr<DriveLink> SimDrive::openLink(int baud, uint8_t station) const {
    auto port = std::make_unique<TermiosSerialPort>();
    port->setTimeouts(options_.timeouts);
    QString error;
    // A baud of 0 falls back to the configured baud. A station of 0 falls back to the configured
    // station further down.
    if (!port->open(drive_->devicePath(), baud > 0 ? baud : options_.baud, &error)) {
        ADD_FAILURE() << "cannot open the simulated drive's terminal: " << error.toStdString();
        return nullptr;
    }
    std::unique_ptr<SerialPort> opened = std::move(port);
    // The wrapper receives a port that is already open, and whatever it returns becomes the link's
    // port.
    if (options_.wrapPort) {
        opened = options_.wrapPort(std::move(opened));
    }
    auto link = std::make_unique<DriveLink>(std::move(opened));
    link->setStation(station != 0 ? station : options_.station);
    return link;
}

std::optional<sim::DriveModel> applySelectedModel(const ProgramFolders& folders,
                                                  sim::SimulatedDrive& drive) {
    QString error;
    // An empty name asks for the model selected in the program folder. On failure the test gets a
    // non-fatal expectation failure, and nullopt is returned.
    std::optional<sim::DriveModel> model = sim::loadDriveModel(folders, QString(), &error);
    EXPECT_TRUE(model.has_value()) << error.toStdString();
    if (model) {
        sim::applyDriveModel(drive, *model);
        // Holds the live values at sample 0 so that readings are the same on every run.
        drive.freezeLiveSampleIndex(0);
    }
    return model;
}

void SimDriveTest::SetUp() {
    // options() is virtual, so a derived fixture's override decides how each test's drive is set
    // up.
    sim_ = std::make_unique<SimDrive>(options());
}

void SimDriveTest::TearDown() {
    sim_.reset();
}

}  // namespace tevra::test
