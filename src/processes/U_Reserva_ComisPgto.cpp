#include "processes/U_Reserva_ComisPgto.h"
#include "processes/U_Reserva_Comis.h"

#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "history/History.h"
#include "invoices/U_LancaBanco.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {
db::Query& linhaComissao() { return session().fin().qyComi; }
} // namespace

TF_Reserva_ComisPgto::TF_Reserva_ComisPgto(QWidget* owner)
    : ui::Form(owner, "F_Reserva_ComisPgto", u"Comissão Cliente"_s)
{
    auto* box = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout;
    SB_Calcula = ui::textButton(this, "SB_Calcula", u"Calcular"_s, u"Calcular"_s);
    SB_Efetuar = ui::textButton(this, "SB_Efetuar", u"Efetuar Pagamento"_s, u"Efetuar Pagamento"_s);
    botoes->addWidget(SB_Calcula);
    botoes->addWidget(SB_Efetuar);
    box->addLayout(botoes);
    CabecalhoComissao(*this, *box, L_Comis, ppNrComi);
    auto* campos = new QFormLayout;
    pVlrOri = named(new QLabel(this), "pVlrOri");
    pMdOri = named(new QLabel(this), "pMdOri");
    pStatus = named(new QLabel(this), "pStatus");
    DateEdit1 = named(new QLineEdit(this), "DateEdit1");
    EdTaxa = named(new QLineEdit(this), "EdTaxa");
    EdMoeda = named(new QLineEdit(this), "EdMoeda");
    EdMoeda->setReadOnly(true);
    pTotal = named(new QLabel(this), "pTotal");
    campos->addRow(u"Valor"_s, pVlrOri);
    campos->addRow(u"Moeda"_s, pMdOri);
    campos->addRow(u"Status"_s, pStatus);
    campos->addRow(u"Data"_s, DateEdit1);
    campos->addRow(u"Taxa"_s, EdTaxa);
    campos->addRow(u"Moeda"_s, EdMoeda);
    campos->addRow(u"Total"_s, pTotal);
    box->addLayout(campos);
    SB_Efetuar->setEnabled(false);
    connect(SB_Calcula, &QToolButton::clicked, this, [this] { ui::runGuarded([this] { SB_CalculaClick(); }); });
    connect(SB_Efetuar, &QToolButton::clicked, this, [this] { ui::runGuarded([this] { SB_EfetuarClick(); }); });
    registerTexts();
}

QString TF_Reserva_ComisPgto::Col(const char* campo) const
{
    return u"Sc_"_s + QLatin1String(campo) + QString::number(qBound(1, ppNrComi->text().toInt(), 4));
}

void TF_Reserva_ComisPgto::FormShow()
{
    setWindowTitle(Tr(u"Comissão Cliente"_s) + u" - House "_s +
                   db::currentValue(session().serv().qyServ, u"Sv_Referencia"_s).toString());
    if (linhaComissao().fieldByName(Col("DtPgto")).asDate().isValid()) {
        SB_Calcula->setEnabled(false);
        DateEdit1->setReadOnly(true);
        EdTaxa->setReadOnly(true);
    }
    db::Query m(&session().connection());
    m.SQL = QStringList{u"SELECT Mo_Codigo, Mo_Sigla from A_Moeda"_s, u"where Mo_Local =:ppMo"_s};
    m.paramByName(u"ppMo"_s).setValue(true);
    m.open();
    MoedaLocal = m.isEmpty() ? 0 : m.fieldByName(u"Mo_Codigo"_s).asInteger();
    EdMoeda->setText(m.isEmpty() ? QString() : m.fieldByName(u"Mo_Sigla"_s).asString());
    if (pMdOri->text() == EdMoeda->text()) {
        EdTaxa->setText(u"1,000"_s);
        EdTaxa->setReadOnly(true);
    }
}

void TF_Reserva_ComisPgto::SB_CalculaClick()
{
    Calculo = {};
    SB_Efetuar->setEnabled(false);
    db::Query& q = linhaComissao();
    PegaDataServidor();
    comissao::Pagamento p;
    const QString erro =
        comissao::ValidaPagamento(q.fieldByName(Col("DtPgto")).asDate(), q.fieldByName(Col("Status")).asString(),
                                  DateEdit1->text(), EdTaxa->text(), session().constantes().HojeServidor, &p);
    if (!erro.isEmpty()) {
        MD.execute(erro, ui::mkInformation, PegaIdioma());
        return;
    }
    p.valor = comissao::CalculaComissao(q.fieldByName(Col("ValorOri")).asFloat(), p.taxa);
    Calculo = p;
    pTotal->setText(text::formatFloat(u"###,##0.00 "_s, p.valor));
    SB_Efetuar->setEnabled(true);
}

void TF_Reserva_ComisPgto::SB_EfetuarClick()
{
    if (MD.execute(Tr(u"Dados válidos"_s) + u", "_s + Tr(u"Confirma ?"_s), ui::mkConfirmation, PegaIdioma()) !=
        ui::mrYes)
        return;
    const QString ref = db::currentValue(session().serv().qyServ, u"Sv_Referencia"_s).toString();
    // The bank debit and the slot's payment are one unit: a slot that cannot
    // be written leaves no debit behind.
    db::Transaction unidade(session().connection());
    {
        TF_LancaBanco b(this);
        b.EdValor->setText(QString::number(Calculo.valor, 'f', 2));
        b.Edit1->setText(text::formatFloat(u"###,##0.00"_s, Calculo.valor));
        b.DEdData->setText(text::formatDate(Calculo.data));
        b.EdHist->setText(u"House: "_s + ref + u" - "_s + Tr(u"Comissão"_s) + u" "_s + L_Comis->text());
        b.EdCheque->clear();
        b.EdCheque->setReadOnly(false);
        b.EdRef1->setText(u"COMI"_s + ref);
        b.EdDTA->setText(u"PG"_s);
        ui::showModal(b);
    }
    if (RetornoLancaBanco != u"OK"_s)
        return;
    db::Query& q = linhaComissao();
    q.edit();
    q.fieldByName(Col("TxPgto")).setAsFloat(Calculo.taxa);
    q.fieldByName(Col("VlrPgto")).setAsFloat(Calculo.valor);
    q.fieldByName(Col("MdPgto")).setAsInteger(MoedaLocal);
    q.fieldByName(Col("DtPgto")).setAsDate(Calculo.data);
    q.post();
    const QStringList memo{Tr(u"Pagamento"_s) + u" "_s + L_Comis->text() + u":"_s,
                           Tr(u"Taxa"_s) + u": "_s + text::formatFloat(u"###,##0.000000"_s, Calculo.taxa),
                           Tr(u"Valor"_s) + u": "_s + text::formatFloat(u"###,##0.00"_s, Calculo.valor),
                           Tr(u"Moeda"_s) + u": "_s + EdMoeda->text(),
                           Tr(u"Data"_s) + u": "_s + text::formatDate(Calculo.data)};
    history::GravaAlteracaoHouse(*this, q.fieldByName(u"Sc_CodServico"_s).asString(), u"U_Reserva_ComisPgtoDel"_s,
                                 memo);
    unidade.commit();
    close();
}
