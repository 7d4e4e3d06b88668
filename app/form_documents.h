#pragma once
// The suppliers' documents on the supplier window: "Documentos", which opens the current
// supplier's documents, "Qualifica\xE7\xE3o", every supplier's, and the notice under the navigator of an expired, missing or expiring
// one. Both need version 2 of the register's own tables; without it "Documentos" stays disabled
// with a hint saying how support installs them, and no notice is shown. Nothing here blocks a store.
#include "data/qualification_status.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace quivanel::app {

class TFormFormulas;

class DocumentControls : public QObject {
    Q_OBJECT
public:
    // Made with the editing panel: the button right of the address, clear of the notice of
    // "Formatar Nomes" above it, and the notice between the navigator and the panel's frame.
    explicit DocumentControls(TFormFormulas& form);

    // After the sign-in, with the version of the register's tables found (0: none).
    void start(int tablesVersion);
    // The button as the supplier current allows, and the notice of the supplier current: read
    // again when another supplier became current or `documentsChanged`.
    void update(bool documentsChanged);
    void BotDocumentosClick();
    void BotQualificacaoClick();

    QPushButton* BotDocumentos;
    QPushButton* BotQualificacao;  // beside it: every supplier's status, the export and the report
    QLabel* AvisoDocumentos;  // hidden while there is nothing to say

    // Today, for the status of each document; replaced by tests.
    std::function<data::Date()> today;

private:
    bool usable() const;
    bool listUsable() const;  // the tables there, "Formatar Nomes" enabled
    void updateNotice(bool documentsChanged);

    TFormFormulas& form_;
    int version_ = 0;
    bool bound_ = false;
    std::string noticeCode_;  // the supplier whose notice is shown (empty: none)
    std::vector<std::string> required_;  // read at the start and after the documents panel closes
};

}  // namespace quivanel::app
