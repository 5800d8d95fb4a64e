/*
 * Carries a period report from its filter to its list and on to the trucking editor. The filter
 * side switches the dates on or off, fills a code and name from a lookup and checks that an option
 * has its name. The search side opens the query, shows either a message or the modal list, and
 * leaves the row count as plain text that can be parsed back later. The editor side points one
 * query shared by the session at a single master. No state is kept here: what passes between the
 * steps lives in the caller's widgets and query.
 */
#include "periodo/RelatorioPeriodo.h"

#include "lookups/U_ChamaClientePre.h"
#include "lookups/U_ChamaFornPre.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "session/Pesquisa.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace relatorio {

void HabilitaPeriodo(bool comPeriodo, ui::DateEdit* de, ui::DateEdit* ate, std::initializer_list<QCheckBox*> presets)
{
    // Emptied as well as disabled, so that no old date stays behind in a field the user can no
    // longer edit.
    if (!comPeriodo) {
        de->clear();
        ate->clear();
    }
    de->setEnabled(comPeriodo);
    ate->setEnabled(comPeriodo);
    for (QCheckBox* c : presets) {
        if (!comPeriodo)
            c->setChecked(false);
        c->setEnabled(comPeriodo);
    }
}

bool EscolheCadastro(QWidget* owner, Cadastro cadastro, const QString& titulo, QLabel* codigo, QLineEdit* nome,
                     const QString& inativo)
{
    QString colCodigo;
    QString colNome;
    // Captures the column names by reference: each case must assign them before its lookup call,
    // and the lambda must not outlive this function.
    const auto le = [&](db::Query& q) {
        codigo->setText(q.fieldByName(colCodigo).asString());
        nome->setText(q.fieldByName(colNome).asString());
    };
    // `inativo` reaches only the port, terminal, agent and airport lookups; the other cases ignore
    // it.
    switch (cadastro) {
    case Cadastro::Porto:
        colCodigo = u"Po_Codigo"_s;
        colNome = u"Po_Nome"_s;
        return ChamaPre(owner, titulo, u"porto"_s, le, inativo);
    case Cadastro::Terminal:
        colCodigo = u"Te_Codigo"_s;
        colNome = u"Te_Nome"_s;
        return ChamaPre(owner, titulo, u"terminal"_s, le, inativo);
    case Cadastro::Fornecedor:
        colCodigo = u"Fo_Codigo"_s;
        colNome = u"Fo_Fantasia"_s;
        return ChamaFornPre(owner, titulo, le);
    case Cadastro::Vendedor:
        // Without the report flag: inactive sellers are not offered.
        colCodigo = u"Ve_Codigo"_s;
        colNome = u"Ve_Fantasia"_s;
        return ChamaPre(owner, titulo, u"vendedor"_s, le);
    case Cadastro::Cliente:
        // A customs broker is chosen in the client lookup too, under its own title.
        colCodigo = u"Cl_Codigo"_s;
        colNome = u"Cl_Fanta"_s;
        return ChamaClientePre(owner, titulo, le);
    case Cadastro::Usuario:
        // The users of the system: the attending user, the customer and the
        // follow-up names.
        colCodigo = u"SEN_Codigo"_s;
        colNome = u"SEN_Nome"_s;
        return ChamaPre(owner, titulo, u"senha"_s, le);
    case Cadastro::Agente:
        colCodigo = u"Ag_Codigo"_s;
        colNome = u"Ag_Fanta"_s;
        return ChamaPre(owner, titulo, u"agente"_s, le, inativo);
    case Cadastro::Aeroporto:
        colCodigo = u"Ae_Codigo"_s;
        colNome = u"Ae_Fanta"_s;
        return ChamaPre(owner, titulo, u"aeroporto"_s, le, inativo);
    // No lookup opens, so the caller's code and name stay untouched.
    case Cadastro::Nenhum:
        break;
    }
    return false;
}

bool ConfereCadastro(ui::MessageDlg& md, Cadastro cadastro, const QString& opcao, const QLineEdit* nome)
{
    if (cadastro == Cadastro::Nenhum || !nome->text().isEmpty())
        return true;
    md.execute(Tr(u"Necessário"_s) + u" "_s + opcao, ui::mkInformation, PegaIdioma());
    return false;
}

bool MostraResultado(db::Query& q, ui::MessageDlg& md, QDialog& lista, QLabel* qte, QLineEdit* qteSimples,
                     const QString& semLinhas)
{
    if (db::openHits(q) == 0) {
        md.execute(semLinhas.isEmpty() ? TF_Msg::caption(session().msg().Ms_PesqBranco) : semLinhas, ui::mkInformation,
                   PegaIdioma());
        return false;
    }
    q.first();
    // The count arrives after the list is shown, when these widgets may already be destroyed; a
    // QPointer then reads as null and that update is skipped.
    QPointer<QLabel> rotulo(qte);
    QPointer<QLineEdit> simples(qteSimples);
    // Must be set up before showModal, which holds this function until the list closes.
    pesquisa::ContaAposMostrar(&lista, q, [rotulo, simples](int n) {
        if (rotulo)
            rotulo->setText(text::formatFloat(u"#,##0"_s, n));
        if (simples)
            simples->setText(QString::number(n));
    });
    ui::showModal(lista);
    return true;
}

QString SemLinhasDaFilial(bool restrita)
{
    // An empty string makes MostraResultado fall back to its own message.
    if (!restrita)
        return QString();
    const QString filial = session().constantes().EFilialNome;
    return TF_Msg::caption(session().msg().Ms_PesqBranco) + u"\r\r"_s
           + Tr(u"Somente são pesquisados os registros da filial do usuário:"_s) + u" "_s
           + (filial.isEmpty() ? Tr(u"(sem filial)"_s) : filial);
}

int QuantidadeEntregue(db::Query& q, const QLineEdit* qteSimples)
{
    // Empty text fails to parse and leads to a server count, while "0" parses and is returned as
    // it is.
    bool numero = false;
    const int n = qteSimples->text().toInt(&numero);
    return numero ? n : db::countRows(q);
}

namespace {

void AbreMasterCom(QWidget* owner, int master, bool semInclusao)
{
    db::Query& q = session().truck().qyMaster;
    // The session's shared query: whatever it held before is closed and its SQL replaced.
    q.close();
    q.SQL = QStringList{u"SELECT * from S_TruckMaster"_s, u"where Mat_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(master);
    // Declared before open(), so its cleanup also runs if opening the query or the screen throws.
    const db::CloseOnExit fecha(q);
    q.open();
    // The editor formats its own dates and times.
    ScreenParams p{{u"Caption"_s, owner->windowTitle()}};
    if (semInclusao)
        p.push_back({u"SB_Incluir.enabled"_s, u"False"_s});
    openScreen(u"TF_Truck"_s, p, owner);
}

} // namespace

void AbreMaster(QWidget* owner, int master)
{
    AbreMasterCom(owner, master, false);
}

void AbreMasterSemInclusao(QWidget* owner, int master)
{
    AbreMasterCom(owner, master, true);
}

} // namespace relatorio
