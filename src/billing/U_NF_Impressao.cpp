#include "billing/U_NF_Impressao.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A field the dialog holds for its print routine, never shown.
template <class W>
W* oculto(QWidget* pai, QVBoxLayout* campos, const char* nome)
{
    auto* w = new W(pai);
    w->setObjectName(QLatin1String(nome));
    w->hide();
    campos->addWidget(w);
    return w;
}

} // namespace

TF_NF_Impressao::TF_NF_Impressao(QWidget* owner) : TelaProvisoria(owner, "F_NF_Impressao", u"Impressão Nota Fiscal"_s)
{
    L_NrNF = oculto<QLabel>(this, campos_, "L_NrNF");
    L_Bairro = oculto<QLabel>(this, campos_, "L_Bairro");
    L_CEP = oculto<QLabel>(this, campos_, "L_CEP");
    EdQt = oculto<QLineEdit>(this, campos_, "EdQt");
    EdTipo = oculto<QLineEdit>(this, campos_, "EdTipo");
    EdFilial = oculto<QLineEdit>(this, campos_, "EdFilial");
    registerTexts();
}

QString TF_NF_Impressao::classe() const { return u"TF_NF_Impressao"_s; }

ScreenParams TF_NF_Impressao::chamada() const
{
    return {{u"L_NrNF"_s, L_NrNF->text()},   {u"L_Bairro"_s, L_Bairro->text()}, {u"L_CEP"_s, L_CEP->text()},
            {u"EdQt"_s, EdQt->text()},       {u"EdTipo"_s, EdTipo->text()},     {u"EdFilial"_s, EdFilial->text()}};
}
