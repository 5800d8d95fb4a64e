#include "billing/U_Cobranca.h"

#include "data/U_DM_Serv.h"
#include "session/Session.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TF_Cobranca::TF_Cobranca(QWidget* owner) : TelaProvisoria(owner, "F_Cobranca", u"Aviso de Cobrança"_s)
{
    EditExpImp = new QLineEdit(this);
    EditExpImp->setObjectName(u"EditExpImp"_s);
    EditExpImp->hide();
    campos_->addWidget(EditExpImp);
    registerTexts();
}

QString TF_Cobranca::classe() const { return u"TF_Cobranca"_s; }

ScreenParams TF_Cobranca::chamada() const { return {{u"EditExpImp"_s, EditExpImp->text()}}; }

db::Query* TF_Cobranca::consulta() const { return &session().serv().qyCobra; }
