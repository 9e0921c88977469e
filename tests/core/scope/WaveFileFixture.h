/*
 * Builds the state a wave page would hold so the wave file actions can be tested without the page:
 * the demo Config.ini loaded into a WaveModel, program folders in a scratch directory, an
 * unconnected link and a recorder for dialogs. A test first shapes the model and the answers
 * (holdWave, holdChannel, choose, note, viewAnswer), then passes context() to ImportWave or
 * SaveWave. The callbacks in that context capture this and read chosen, note and viewAnswer when
 * called, so changes made after the first context() call still take effect. The fixture must
 * outlive the context and stay where it is. Tests then check filesChosen, notesViewed and
 * dialogs.entries.
 */
#pragma once

#include <QFile>

#include <optional>
#include <vector>

#include "TestSupport.h"
#include "ini/IniFile.h"
#include "link/DriveLink.h"
#include "parameters/StatusProgress.h"
#include "scope/SampleType.h"
#include "scope/WaveFileActions.h"
#include "scope/WaveModel.h"
#include "scope/WaveSettings.h"
#include "shell/ProgramFolders.h"

namespace tevra::test {

// A wave page's state without the page: the demo settings, a link that is not connected,
// recording dialogs, and a file dialog and note windows that answer as the test says.
class WaveFileFixture {
  public:
    // dir is declared before folders, so the scratch directory exists by the time dir.path() is
    // read here; both program folders point at it.
    WaveFileFixture()
        : config(IniFile(sourceDir() + QStringLiteral("/demo/program/Config.ini"))),
          folders(dir.path(), dir.path()),
          link(nullptr) {
        LoadWaveSettings(model, config);
        // Every channel starts switched on, with zero level backup 200, so an import finds
        // channels to fill unless a test switches them off.
        for (WaveChannel& c : model.Channels) {
            c.ZeroLineBackup = 200;
            c.switchOn();
        }
    }

    // A record of `length` samples held in every channel (types INT32, INT16, IQ15,
    // FLOAT32), with a pattern that differs in every slot and channel.
    void holdWave(int length, double eachDotTime) {
        const uint8_t types[4] = {sample_type::kInt32, sample_type::kInt16, sample_type::iq(15),
                                  sample_type::kFloat32};
        for (int n = 0; n < 4; ++n) {
            model.Channels[n].SampleType = types[n];
            WaveSlots& slots = model.Buffers.WaveBuffer(n);
            for (int k = 0; k < length; ++k) {
                // A multiplicative spread, so each slot and channel differs; for example, channel
                // 1 slot 0 gives 40503. Types whose sampleWords is 1 keep only the upper 16 bits,
                // so 40503 becomes 0.
                const uint32_t v = uint32_t(k) * 2654435761u + uint32_t(n) * 40503u;
                slots[k] = sampleWords(types[n]) == 1 ? (v >> 16) : v;
            }
            // The bit source buffer gets the same record as the wave buffer.
            model.Buffers.BitSourceBuffer(n) = slots;
        }
        model.HeldLength = length;
        model.EachDotTime = eachDotTime;
        // Length item 1 is the one waveLengthIndex picks for 1600 samples: round(1600 / 800) - 1 =
        // 1.
        SetLength(model, 1, config);
    }
    void holdChannel(int n, const WaveFileFixture& other) {
        model.Channels[n].SampleType = other.model.Channels[n].SampleType;
        model.Buffers.WaveBuffer(n) = other.model.Buffers.WaveBuffer(n);
    }
    std::vector<uint32_t> receivedSlots(int n, int count) const {
        const WaveSlots& s = model.Buffers.WaveBuffer(n);
        // count must not exceed the buffer; tests read one slot past the record so that the slot
        // after the record is compared too.
        return std::vector<uint32_t>(s.begin(), s.begin() + count);
    }
    void choose(const QString& file) { chosen = file; }

    WaveFileContext& context() {
        if (!context_) {
            context_.emplace(WaveFileContext{model,
                                             config,
                                             folders,
                                             link,
                                             dialogs,
                                             failures,
                                             progress,
                                             {},
                                             {},
                                             {},
                                             QStringLiteral("TVD-A04")});
            // Counts every file dialog request, so a test can prove that none was opened; an empty
            // chosen answers as a cancelled dialog.
            context_->chooseFile = [this](const FileDialogRequest&) -> std::optional<QString> {
                ++filesChosen;
                return chosen;
            };
            // An empty note stands for a cancelled note editor.
            context_->editNote = [this](const QString&) { return note; };
            context_->viewNote = [this](const NoteViewContent&) {
                ++notesViewed;
                return viewAnswer;
            };
        }
        return *context_;
    }

    ScratchDir dir;
    WaveModel model;
    IniFile config;
    ProgramFolders folders;
    DriveLink link;
    RecordingDialogs dialogs;
    NullStatusProgress progress;
    std::optional<QString> chosen;
    std::optional<QStringList> note = QStringList{QStringLiteral("note")};
    bool viewAnswer = true;
    int filesChosen = 0;
    int notesViewed = 0;

  private:
    // Read failures are dropped, so a refused import is seen only through the dialogs.
    struct NoFailures : ReadFailureReporter {
        void reportReadFailure(const QString&, const QString&) override {}
    } failures;
    std::optional<WaveFileContext> context_;
};

}  // namespace tevra::test
