/*
 * Helper functions shared by registration forms: translated word lists, dependency counts, the
 * history display, document number checks, initial values for new rows and the group that shows
 * the last change. They keep no state of their own and work on the query, data source or widget
 * handed in. Some write straight into the query's current row, so the caller must have it in a
 * state that accepts changes.
 */
#include "registrations/Registration.h"


#include "calendar/U_Periodo.h"
#include "history/History.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/text/CheckDigits.h"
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

// Each word is translated by itself before joining, so the separator stays untranslated. An empty
// list gives an empty string.
QString TraduzPalavras(const QStringList& palavras, const QString& separador)
{
    QStringList t;
    for (const QString& w : palavras)
        t << Tr(w);
    return t.join(separador);
}

Dependente contaPorCodigo(const char* tabela, const char* condicao, const char* mensagem)
{
    // Table and condition become part of the SQL text exactly as given, so they have to be
    // constant text. The count comes back under the column name cont.
    return Dependente{{QStringLiteral("SELECT COUNT(1)cont from ") + QString::fromUtf8(tabela),
                       QStringLiteral("where ") + QString::fromUtf8(condicao)},
                      QStringLiteral("ppA"),
                      {QString::fromUtf8(mensagem)}};
}

void MostraHistorico(QWidget& owner, int codigo, const QString& chave, const QString& referencia, bool cliente)
{
    // Codes start at 1; zero or less means no record is selected, and the user gets a message
    // instead of a history.
    if (codigo < 1) {
        ui::MessageDlg().execute(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"),
                                 ui::mkInformation, PegaIdioma());
        return;
    }
    if (cliente)
        history::MostraAlteracoesCliente(owner, QString::number(codigo), chave, referencia);
    else
        history::MostraAlteracoesArquivo(owner, QString::number(codigo), chave, referencia);
}

// Returns true for an empty number, which leaves the field alone, and for a valid one, which is
// stored back with its punctuation. An invalid one shows the message, empties the field and
// returns false.
bool ValidaDocumento(db::Query& q, const QString& campo, bool cpf, const QString& invalido, ui::MessageDlg& md)
{
    QString numero = TiraPontuacao(q.fieldByName(campo).asString());
    if (numero.isEmpty())
        return true;
    const int tamanho = cpf ? 11 : 14;
    // Only a CPF is filled up with leading zeros: 1234567890 becomes 01234567890 and then
    // 012.345.678-90. A CNPJ with fewer than 14 characters fails the length test below.
    if (cpf && numero.size() < tamanho)
        numero = QString(tamanho - numero.size(), QLatin1Char('0')) + numero;
    const QString formatado = cpf ? numero.mid(0, 3) + QLatin1Char('.') + numero.mid(3, 3) + QLatin1Char('.')
                                        + numero.mid(6, 3) + QLatin1Char('-') + numero.mid(9, 2)
                                  : numero.mid(0, 2) + QLatin1Char('.') + numero.mid(2, 3) + QLatin1Char('.')
                                        + numero.mid(5, 3) + QLatin1Char('/') + numero.mid(8, 4) + QLatin1Char('-')
                                        + numero.mid(12, 2);
    // Digits beyond the number's length would be cut off by the pattern: such
    // a number is refused rather than stored shortened.
    const bool valido = numero.size() == tamanho && (cpf ? text::validCpf(formatado) : text::validCnpj(formatado));
    if (valido) {
        q.fieldByName(campo).setAsString(formatado);
        return true;
    }
    md.execute(invalido, ui::mkInformation, PegaIdioma());
    q.fieldByName(campo).setAsString(QString());
    return false;
}

void PoeValores(const Registro& reg, const std::vector<std::pair<QString, QVariant>>& valores)
{
    db::Query& q = *reg.consulta;
    // Only a row being inserted receives the values, so editing an existing record never
    // overwrites what it holds.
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
        // The order is user, date, time. value(i) gives an empty name when the list is shorter
        // than three, so a form without one of these fields can leave it off the end.
        e->setDataField(campos.value(i));
    }
    if (!formatoData.isEmpty())
        carimbo[1]->setDisplayFormat(formatoData);
    if (!formatoHora.isEmpty())
        carimbo[2]->setDisplayFormat(formatoHora);
    // Disabling the group also disables the three edits in it, so they take no focus as well as no
    // typing.
    grupo->setEnabled(false);
    return grupo;
}

} // namespace cadastro
