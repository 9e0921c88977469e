#include "shell/ModelChangeListeners.h"

#include <algorithm>

namespace tevra {

int ModelChangeListeners::add(int order, QString name, QObject* owner, Listener listener) {
    const int id = nextId_++;
    Entry e{id, order, std::move(name), owner, owner != nullptr, std::move(listener)};
    // Keep the list sorted by order, registration order within one order.
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), order,
                                     [](int o, const Entry& x) { return o < x.order; });
    entries_.insert(at, std::move(e));
    return id;
}

void ModelChangeListeners::remove(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void ModelChangeListeners::run(const ModelSnapshot& model,
                               const std::function<void(const QString&)>& afterEach) const {
    // A listener may register or remove others; run over a copy of the list.
    const std::vector<Entry> entries = entries_;
    for (const Entry& e : entries) {
        if (e.owned && !e.owner) {
            continue;
        }
        if (e.listener) {
            e.listener(model);
        }
        if (afterEach) {
            afterEach(e.name);
        }
    }
}

QStringList ModelChangeListeners::names() const {
    QStringList out;
    for (const Entry& e : entries_) {
        out << e.name;
    }
    return out;
}

}  // namespace tevra
