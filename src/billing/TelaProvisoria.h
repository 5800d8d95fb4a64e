#pragma once
// The screens the charges screen opens before the billing area builds them
// (the billing notice, the advances, the open-ended charge lines): each holds
// the fields its caller fills, and at show records the call among the
// unavailable screens' calls with those fields and, where its caller prepared
// a shared query for it, that query's text and parameters; it tells the user
// it is not in this version and writes nothing.
#include "platform/ui/Form.h"
#include "platform/ui/Screens.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace db {
class Query;
}

class TelaProvisoria : public ui::Form {
    Q_OBJECT
public:
    void FormShow() override;

    QLabel* L_Mensagem;
    QPushButton* BB_Fechar;

protected:
    TelaProvisoria(QWidget* owner, const char* name, const QString& title);
    // The layout the fields go into, above the close button.
    QVBoxLayout* campos_;
    // The class name and the fields of the call.
    virtual QString classe() const = 0;
    virtual ScreenParams chamada() const = 0;
    // The query the caller prepared, if any.
    virtual db::Query* consulta() const { return nullptr; }
};
