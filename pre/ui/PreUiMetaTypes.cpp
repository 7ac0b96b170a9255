// PreUiMetaTypes: the property-map value types.
#include "PreUiMetaTypes.h"

#include "projectfile/ProjectFileContent.h"

void RegisterPreUiMetaTypes()
{
    RegisterProjectMapTypes();
    // The explicit names let Qt find these types by the same text, as QMetaType::fromName does.
    qRegisterMetaType<QList<float>>("QList<float>");
    qRegisterMetaType<std::vector<int>>("std::vector<int>");
    qRegisterMetaType<QSet<QString>>("QSet<QString>");
}
