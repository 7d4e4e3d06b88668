#include "window/document_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace quivanel::window {

QString privateCopy(const std::string& bytes, const QString& fileName) {
    // One folder a run (QTemporaryDir makes it 0700), each copy in a folder of its own beneath it
    // so that two documents of the same name never meet.
    static const auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/quivanel-documentos-XXXXXX");
    if (!folder->isValid()) return {};
    QTemporaryDir each(folder->path() + "/XXXXXX");
    if (!each.isValid()) return {};
    each.setAutoRemove(false);  // the viewer reads it after this returns; the run's folder goes at the end
    QString name = QFileInfo(fileName).fileName();
    if (name.isEmpty()) name = "documento";
    const QString path = each.path() + "/" + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return {};
    const bool written = file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
    file.close();
    return written ? path : QString();
}

}  // namespace quivanel::window
