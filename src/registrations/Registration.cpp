#include "registrations/Registration.h"


#include "history/History.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace cadastro {

namespace {

using ui::named;

} // namespace

QString TraduzPalavras(const QStringList& palavras, const QString& separador)
{
    QStringList t;
    for (const QString& w : palavras)
        t << Tr(w);
    return t.join(separador);
}

Dependente contaPorCodigo(const char* tabela, const char* condicao, const char* mensagem)
{
    return Dependente{{QStringLiteral("SELECT COUNT(1)cont from ") + QString::fromUtf8(tabela),
                       QStringLiteral("where ") + QString::fromUtf8(condicao)},
                      QStringLiteral("ppA"),
                      {QString::fromUtf8(mensagem)}};
}

void MostraHistorico(QWidget& owner, int codigo, const QString& chave, const QString& referencia)
{
    if (codigo < 1) {
        ui::MessageDlg().execute(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"),
                                 ui::mkInformation, PegaIdioma());
        return;
    }
    history::MostraAlteracoesArquivo(owner, QString::number(codigo), chave, referencia);
}

QString textoMsg(QLabel* TF_Msg::*label, const char* texto)
{
    Session& s = session();
    if (s.hasMsg())
        return TF_Msg::caption(s.msg().*label);
    return Tr(QString::fromUtf8(texto));
}

void PoeValores(const Registro& reg, const std::vector<std::pair<QString, QVariant>>& valores)
{
    db::Query& q = *reg.consulta;
    if (q.state() != db::DsState::Insert)
        return;
    for (const auto& [campo, valor] : valores)
        q.fieldByName(campo).setValue(valor);
}

QGroupBox* GrupoAlteracao(QWidget* form, db::DataSource* fonte, const QStringList& campos, const QString& formatoData,
                          const QString& formatoHora, ui::DBEdit* (&carimbo)[3])
{
    auto* grupo = named(new QGroupBox(QStringLiteral("Alteração"), form), "GroupBox1");
    carimbo[0] = named(new ui::DBEdit(grupo), "DBE_Usuario");
    carimbo[1] = named(new ui::DBEdit(grupo), "DBE_Data");
    carimbo[2] = named(new ui::DBEdit(grupo), "DBE_Hora");
    auto* linha = new QHBoxLayout(grupo);
    for (int i = 0; i < 3; ++i) {
        ui::DBEdit* e = carimbo[i];
        e->setReadOnly(true);
        e->setDataSource(fonte);
        linha->addWidget(e);
        e->setDataField(campos.value(i));
    }
    if (!formatoData.isEmpty())
        carimbo[1]->setDisplayFormat(formatoData);
    if (!formatoHora.isEmpty())
        carimbo[2]->setDisplayFormat(formatoHora);
    grupo->setEnabled(false);
    return grupo;
}

} // namespace cadastro
