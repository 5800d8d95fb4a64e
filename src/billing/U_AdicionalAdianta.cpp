#include "billing/U_AdicionalAdianta.h"

#include "data/U_DM_Serv.h"
#include "session/Session.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TF_AdicionalAdianta::TF_AdicionalAdianta(QWidget* owner)
    : TelaProvisoria(owner, "F_AdicionalAdianta", u"Adiantamento de Numerário"_s)
{
    QLineEdit** campos[] = {&Ed_Res, &EdCodRes, &EdCliente};
    const char* const nomes[] = {"Ed_Res", "EdCodRes", "EdCliente"};
    for (int i = 0; i < 3; ++i) {
        *campos[i] = new QLineEdit(this);
        (*campos[i])->setObjectName(QLatin1String(nomes[i]));
        (*campos[i])->setReadOnly(true);
        campos_->addWidget(*campos[i]);
    }
    registerTexts();
}

QString TF_AdicionalAdianta::classe() const { return u"TF_AdicionalAdianta"_s; }

ScreenParams TF_AdicionalAdianta::chamada() const
{
    return {{u"Ed_Res"_s, Ed_Res->text()}, {u"EdCodRes"_s, EdCodRes->text()}, {u"EdCliente"_s, EdCliente->text()}};
}

db::Query* TF_AdicionalAdianta::consulta() const { return &session().serv().qyAdianta; }
