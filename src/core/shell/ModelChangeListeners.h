#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tevra {

struct ModelSnapshot;

// The pages and lists that reload when another model is selected, run in a fixed order
// after the new description has been read in full (see ModelSwitch.h). Every page that
// shows something of the model description registers here, usually in its constructor:
//
//     ctx.modelChange.add(ModelChangeListeners::Parameter, QStringLiteral("parameter page"),
//                         this, [this](const ModelSnapshot& model) { ... });
//
// Listeners run by order number; listeners of the same order run in registration order.
// A listener whose owner has been destroyed is skipped.
class ModelChangeListeners {
  public:
    enum Order : int {
        RegisterList = 10,   // the shared register list, first: later pages look names up in it
        Parameter = 20,      // parameter page: [Parameter]
        RegisterDebug = 30,  // register debug page
        Monitor = 40,        // monitor page: [WaveRegDefing] with the register types
        ZeroDrift = 50,      // zero-drift page: [...Zero] entries and their registers
        Wave = 60,           // wave page: source lists, channel selectors to their first item
        Alarm = 70,          // alarm page: [ErrStuDefine]
        Iplc = 80,           // iPLC page
        Tools = 90,          // tool windows that keep something of the model
    };

    using Listener = std::function<void(const ModelSnapshot&)>;

    // Returns an id for remove(). `owner` may be null (the listener then always runs).
    int add(int order, QString name, QObject* owner, Listener listener);
    void remove(int id);

    // Runs the listeners in order; `afterEach` runs after every listener with its name.
    void run(const ModelSnapshot& model,
             const std::function<void(const QString& name)>& afterEach = {}) const;

    // The names of the listeners in the order they run (diagnostics and tests).
    QStringList names() const;
    int count() const { return static_cast<int>(entries_.size()); }

  private:
    struct Entry {
        int id;
        int order;
        QString name;
        QPointer<QObject> owner;
        bool owned;
        Listener listener;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace tevra
