#pragma once
// The central data module: the program's one connection and its translation
// dictionary with the translator every screen registers with.
#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"
#include "platform/db/Query.h"
#include "platform/i18n/Dictionary.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/MessageDlg.h"

#include <QObject>

class TDM_Central : public QObject {
    Q_OBJECT
public:
    TDM_Central();

    db::Connection Database1;
    db::KeyGenerator spPegaCodigo{Database1};
    db::Query qyBusca{&Database1};
    ui::MessageDlg MD;
    i18n::Dictionary IvBDic;
    i18n::Translator IvT;
};

// Sets the dictionary's language from the session language ("1", "2", "3");
// any other value leaves it as it is.
void AplicaIdioma();
