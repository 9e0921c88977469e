#include "tools/TframZeroDriftCorrection.h"

#include <QLabel>
#include <QVBoxLayout>

#include "description/ModelSnapshot.h"
#include "description/ProtectedTextFile.h"
#include "description/ZeroSections.h"
#include "shell/AppContext.h"

namespace tevra {

TframZeroDriftCorrection::TframZeroDriftCorrection(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("framZeroDriftCorrection"));
    auto* layout = new QVBoxLayout(this);
    auto* body = new QLabel(QStringLiteral(u"零漂校正"), this);
    body->setAlignment(Qt::AlignCenter);
    layout->addWidget(body);
    if (auto zero = ReadZeroSections(ctx.folders, protected_file::kSystemDescription)) {
        entries_ = std::move(*zero);
    }
    ctx.modelChange.add(ModelChangeListeners::ZeroDrift, QStringLiteral("zero-drift page"), this,
                        [this](const ModelSnapshot& model) { entries_ = model.zeroEntries; });
}

}  // namespace tevra
