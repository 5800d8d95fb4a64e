/*
 * Lays out and fills the sheets of a process and sends them to the printer or to a PDF. A button
 * first refuses a process under edition, then picks the sheet class from the status, and the
 * documents helpers run that sheet's Monta as a callback. The constructors only place labels and
 * memos; the filling functions write through the pointers left behind, so both constructors must
 * set every pointer that preencheComum uses. The values come from the current row of qyServ, some
 * controls of the editor, the agenda row and a query of the charges.
 */
#include "processes/U_ReservaPDF.h"

#include "data/Slots.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/Format.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/RadioGroup.h"
#include "processes/U_Reserva.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <tuple>

using namespace Qt::StringLiterals;
using report::Align;

namespace {

// The sheets read whatever row this query stands on at the moment of filling; nothing here opens
// or moves it.
db::Query& processo()
{
    return session().serv().qyServ;
}

QString campo(const char* nome)
{
    return processo().fieldByName(QLatin1String(nome)).asString();
}

// A date of the process row as "dd/MM/yyyy"; empty when it has none.
QString dataCampo(db::Query& q, const char* nome)
{
    return db::dateSetText(q.fieldByName(QLatin1String(nome)).asDate());
}

QString dataCampo(const char* nome)
{
    return dataCampo(processo(), nome);
}

// "X" for a ticked box of the editor.
QString marca(const ui::DBCheckBox* caixa)
{
    return caixa->isChecked() ? u"X"_s : QString();
}

// Taken from the editor's IMO label, not from a column. isHidden tells whether the label itself
// was hidden, so it still answers rightly when its page or window is off screen, where isVisible
// would be false.
bool perigosa(const TF_Reserva& editor)
{
    return !editor.L_IMO->isHidden();
}

const double kValor = 150; // where the values of the left column start

} // namespace

// ---------------------------------------------------------------- layouts

FolhaProcesso::FolhaProcesso() : Cabecalho(RLReport1.columnHeader(99))
{
    RLReport1.title = u"Processo"_s;
}

// Called at the end of both derived constructors, so the charges, the observation and the footer
// are added after the data band.
void FolhaProcesso::FechaBandas(const QString& conceitos)
{
    // The charges: four memos side by side that grow together.
    RLB_Taxas = &RLReport1.detail(44);
    for (const auto& [texto, left, align] : {std::tuple{conceitos, 14.0, Align::Left},
                                             std::tuple{u"Valor"_s, 330.0, Align::Right},
                                             std::tuple{u"Moeda"_s, 470.0, Align::Left},
                                             std::tuple{u"PpCc"_s, 560.0, Align::Left}}) {
        // Only the amount heading gets a width: 120 from 330, ending at 450 like the memo
        // RLM_Valor below it, so heading and figures share their right edge.
        report::Label& l = RLB_Taxas->caption(left, 4, texto, align, align == Align::Right ? 120 : 0);
        l.style.bold = true;
    }
    RLB_Taxas->rule(8, 22, 702);
    // A charge is read across the four memos line by line, so each of them must receive one line
    // per charge. They start at 26, just under the rule at 22.
    RLM_Nome = &RLB_Taxas->memo(14, 26, 310, 16);
    RLM_Valor = &RLB_Taxas->memo(330, 26, 120, 16, Align::Right);
    RLM_Md = &RLB_Taxas->memo(470, 26, 80, 16);
    RLM_PpCc = &RLB_Taxas->memo(560, 26, 140, 16);

    report::Band& obs = RLReport1.detail(44);
    obs.caption(14, 4, u"Observação"_s).style.bold = true;
    obs.rule(8, 22, 702);
    RL_Obs = &obs.memo(14, 26, 690, 16);

    RLReport1.pageFooter(30);
}

TF_ReservaCotacaoPDF::TF_ReservaCotacaoPDF()
{
    report::Band& b = RLReport1.columnHeader(350);
    const double w = RLReport1.bandWidth();
    RL_Titulo = &b.label(0, 8, QString(), Align::Center, w).fixedBox(w).font(14, true);
    RL_Data = &b.label(8, 36, QString(), Align::Right, 702).fixedBox(702);
    // A row with nullptr places a caption alone; the others also leave the value's label in the
    // member whose address they give. Dropping such a row would leave that member null when
    // preencheComum writes through it.
    documents::poeLegendas(b, {
        {"REF. MASTER:", true, 14, 64, &RL_RefMaster, kValor, 200},
        {"CONHECIMENTO:", true, 380, 64, &RL_Conhecimento, 500, 200},
        {"DESCRIÇÃO:", true, 14, 84, &RL_Descricao, kValor, 550},
        {"CLIENTE:", true, 14, 110, &RL_Cliente, kValor, 550},
        {"REF. CLIENTE:", true, 14, 128, &RL_ClienteRef, kValor, 220},
        {"CONTATO:", true, 380, 128, &RL_ClienteContato, 500, 200},
        {"FORNECEDOR:", true, 14, 152, &RL_Forn, kValor, 550},
        {"REF. / NR. DOC:", true, 14, 170, &RL_FornRef, kValor, 220},
        {"CONTATO:", true, 380, 170, &RL_FornContato, 500, 200},
        {"DESPACHANTE:", true, 14, 194, &RL_Desp, kValor, 550},
        {"REF. CLIENTE:", true, 14, 212, &RL_DespRef, kValor, 220},
        {"CONTATO:", true, 380, 212, &RL_DespContato, 500, 200},
        {"PESO BRUTO:", true, 14, 236, &RL_Peso, kValor, 90, true},
        {"KG", false, 245, 236, nullptr},
        {"CUBAGEM:", true, 280, 236, &RL_Cubagem, 360, 80, true},
        {"M/3", false, 445, 236, nullptr},
        {"VOLUME:", true, 490, 236, &RL_Volume, 560, 80, true},
        {"VENDEDOR:", true, 14, 296, &RL_Vendedor, kValor, 220},
        {"CUSTOMER:", true, 380, 296, &RL_Customer, 500, 200},
        {"Prezado Cliente,", false, 14, 326, nullptr},
    });
    // These captions stay out of the table because filling needs to reach them: preencheComum
    // rewrites their text in the user's language, and MontaCotacaoPDF shows or hides the IMO one.
    RLL_CarVol = &b.caption(14, 254, u"CARGA:"_s);
    RLL_CarVol->style.bold = true;
    RL_CarVol = &b.label(kValor, 254, QString(), Align::Left, 120).fixedBox(120);
    RLL_Imo = &b.caption(280, 254, u"Carga IMO"_s);
    RLL_Imo->style.bold = true;
    RLL_Imo->color(Qt::red);
    b.caption(380, 254, u"DATAS:"_s).style.bold = true;
    // Made without text; preencheComum writes this caption and RLL_Final. On both date lines the
    // date box runs from 540 for 80, ending at 620, where the box of the "X" begins.
    RLL_Doc = &b.label(440, 254);
    RL_DtRecDoc = &b.label(540, 254, QString(), Align::Left, 80).fixedBox(80);
    RL_Dt1 = &b.label(620, 254, QString(), Align::Left, 20).fixedBox(20);
    RLL_Final = &b.label(440, 272);
    RL_DtEntre = &b.label(540, 272, QString(), Align::Left, 80).fixedBox(80);
    RL_Dt2 = &b.label(620, 272, QString(), Align::Left, 20).fixedBox(20);
    for (report::Label* l : {RLL_Doc, RLL_Final, RL_DtRecDoc, RL_Dt1, RL_DtEntre, RL_Dt2})
        l->font(8);
    FechaBandas(u"Conceitos"_s);
}

// Unlike the shared labels, those declared in this class have no initial value, so each must be
// set here before MontaReservaPDF writes through it.
TF_ReservaPDF::TF_ReservaPDF()
{
    report::Band& b = RLReport1.columnHeader(400);
    const double w = RLReport1.bandWidth();
    RL_Titulo = &b.label(0, 8, QString(), Align::Center, w).fixedBox(w).font(14, true);
    RL_Data = &b.label(8, 36, QString(), Align::Right, 702).fixedBox(702);
    RL_Data->style.bold = true;
    // The frames bound the groups of fields: 60 to 130, 134 to 254, two side by side from 258 to
    // 348, and 352 to 396, inside the band's 400. A field that is moved has to stay within its own
    // frame, and a taller frame needs the ones below shifted too.
    b.frame(8, 60, 702, 70);
    b.frame(8, 134, 702, 120);
    b.frame(8, 258, 345, 90);
    b.frame(365, 258, 345, 90);
    b.frame(8, 352, 702, 44);
    documents::poeLegendas(b, {
        {"Ref. Master", true, 14, 66, &RL_RefMaster, 110, 130},
        {"Conhecimento", true, 250, 66, &RL_Conhecimento, 350, 130},
        {"Tipo", true, 490, 66, &RL_Tipo, 530, 170},
        {"Inclusão", true, 14, 86, &RL_Inclusao, 110, 130},
        {"Finalização Operacional", true, 250, 86, &RL_Finaliza, 420, 100},
        {"Descrição", true, 14, 106, &RL_Descricao, 110, 590},
        {"Cliente", true, 14, 140, nullptr},
        {"Nome", false, 110, 140, &RL_Cliente, 155, 235},
        {"Ref. Cliente:", false, 400, 140, &RL_ClienteRef, 490, 110},
        {"Contato", false, 610, 140, nullptr},
        {"Fornecedor", true, 14, 176, nullptr},
        {"Nome", false, 110, 176, &RL_Forn, 155, 235},
        {"Ref. / Nr. Doc:", false, 400, 176, &RL_FornRef, 490, 110},
        {"Contato", false, 610, 176, nullptr},
        {"Despachante", true, 14, 212, nullptr},
        {"Nome", false, 110, 212, &RL_Desp, 155, 235},
        {"Ref. Cliente:", false, 400, 212, &RL_DespRef, 490, 110},
        {"Contato", false, 610, 212, nullptr},
        {"Carga", true, 14, 262, nullptr},
        {"Peso Bruto", false, 14, 280, &RL_Peso, 110, 100, true},
        {"KG", false, 215, 280, nullptr},
        {"Cubagem", false, 14, 298, &RL_Cubagem, 110, 100, true},
        {"M/3", false, 215, 298, nullptr},
        {"Volume", false, 14, 316, &RL_Volume, 110, 100, true},
        {"Datas", true, 371, 262, nullptr},
        {"Vendedor", false, 14, 358, &RL_Vendedor, 90, 250},
        {"Customer", false, 365, 358, &RL_Customer, 440, 260},
        {"Area", false, 14, 376, &RL_Area, 60, 100},
        {"Modal", false, 170, 376, &RL_Modal, 220, 100},
        {"N / Ref", false, 330, 376, &RL_NRef, 390, 100},
        {"Filial", false, 500, 376, &RL_Filial, 545, 160},
    });
    // The contacts under their caption, at the right edge of each party.
    RL_ClienteContato = &b.label(610, 158, QString(), Align::Left, 95).fixedBox(95);
    // Each contact stands 18 below its caption (176 to 194, 212 to 230) and runs from 610 for 95,
    // ending at 705, inside the frame's right edge at 710.
    RL_FornContato = &b.label(610, 194, QString(), Align::Left, 95).fixedBox(95);
    RL_DespContato = &b.label(610, 230, QString(), Align::Left, 95).fixedBox(95);
    RLL_CarVol = &b.caption(14, 334, u"Carga / Vol"_s);
    RL_CarVol = &b.label(110, 334, QString(), Align::Left, 100).fixedBox(100);
    // Here the IMO caption is printed for any cargo and the "X" in RL_Imo gives the answer; the
    // quotation sheet has no such box and hides the caption instead.
    RLL_Imo = &b.caption(240, 316, u"Carga IMO"_s);
    RL_Imo = &b.label(320, 316, QString(), Align::Left, 20).fixedBox(20);
    RLL_Doc = &b.label(371, 280);
    RL_DtRecDoc = &b.label(480, 280, QString(), Align::Left, 90).fixedBox(90);
    RL_Dt1 = &b.label(580, 280, QString(), Align::Left, 20).fixedBox(20);
    RLL_Final = &b.label(371, 298);
    RL_DtEntre = &b.label(480, 298, QString(), Align::Left, 90).fixedBox(90);
    RL_Dt2 = &b.label(580, 298, QString(), Align::Left, 20).fixedBox(20);
    b.caption(371, 316, u"Follow-up"_s);
    RL_Fup1 = &b.label(480, 316, QString(), Align::Left, 90).fixedBox(90);
    RL_Fup2 = &b.label(580, 316, QString(), Align::Left, 90).fixedBox(90);
    FechaBandas(u"Conceito"_s);
}

void TF_ReservaCotacaoPDF::Monta(TF_Reserva& editor)
{
    // The override passes its own concrete type on, so the free function can reach fields the base
    // class lacks, while the buttons need only a FolhaProcesso.
    MontaCotacaoPDF(editor, *this);
}

void TF_ReservaPDF::Monta(TF_Reserva& editor)
{
    MontaReservaPDF(editor, *this);
}

// ---------------------------------------------------------------- filling

QString PalavraTipo(const TF_Reserva& editor)
{
    // Compared with the fixed code of the kind, never with a translated word, so the user's
    // language does not affect the choice.
    const QString tipo = editor.EditServ->text();
    if (tipo == u"serv"_s)
        return Tr(u"Serviço"_s);
    if (tipo == u"desp"_s)
        return Tr(u"Despacho"_s);
    // Any other kind, "truck" included, has no word, and its place in the title stays empty.
    return QString();
}

namespace {

// The captions built from translated words, the header, and the fields both
// sheets show alike.
void preencheComum(TF_Reserva& editor, FolhaProcesso& pdf)
{
    // Only the first word of each caption goes through Tr; the part after it is the same in each
    // language.
    pdf.RLL_CarVol->text = Tr(u"Carga"_s) + u" / Vol"_s;
    pdf.RLL_Imo->text = Tr(u"Carga"_s) + u" IMO"_s;
    pdf.RLL_Doc->text = Tr(u"Recebida"_s) + u" / DOC"_s;
    pdf.RLL_Final->text = Tr(u"Entrega"_s) + u" / Final"_s;

    // The tax number on the third line, as a client's document shows it.
    pdf.Cabecalho.fill(u"CNPJ"_s);
    // Must come before the dates are written: both callers take HojeServidor from the session
    // after this function returns.
    PegaDataServidor();

    pdf.RL_RefMaster->text = campo("Sv_Referencia");
    pdf.RL_Conhecimento->text = campo("Sv_NrConhecimento");
    pdf.RL_Descricao->text = campo("Sv_Descricao");
    pdf.RL_Cliente->text = campo("Sv_ClienteFanta");
    pdf.RL_ClienteRef->text = campo("Sv_ClienteRef");
    pdf.RL_ClienteContato->text = campo("Sv_ClienteContato");
    pdf.RL_Forn->text = campo("Sv_FornFanta");
    pdf.RL_FornRef->text = campo("Sv_FornRef");
    pdf.RL_FornContato->text = campo("Sv_FornContato");
    pdf.RL_Desp->text = campo("Sv_DespFanta");
    pdf.RL_DespRef->text = campo("Sv_DespRef");
    pdf.RL_DespContato->text = campo("Sv_DespContato");
    pdf.RL_Peso->text = campo("Sv_Peso");
    pdf.RL_Cubagem->text = campo("Sv_Cubagem");
    pdf.RL_Volume->text = campo("Sv_NrVol");
    pdf.RL_CarVol->text = campo("Sv_TipoCarga");
    pdf.RL_DtRecDoc->text = dataCampo("Sv_RecebidaDt");
    // The date comes from the process row but its mark from the editor's check box, so filling
    // needs the open editor as well as the row. The delivery pair below works alike.
    pdf.RL_Dt1->text = marca(editor.DBCB_Recebida);
    pdf.RL_DtEntre->text = dataCampo("Sv_EntregaDt");
    pdf.RL_Dt2->text = marca(editor.DBCB_Entrega);
    pdf.RL_Vendedor->text = campo("Sv_VendNome");
    pdf.RL_Customer->text = campo("Sv_CustNome");
}

// The observation of the agenda, read as the editor last opened it.
void preencheObservacao(FolhaProcesso& pdf)
{
    // Emptied first because the lines are appended below; a second filling would otherwise repeat
    // the text.
    pdf.RL_Obs->clear();
    const QString obs = db::currentText(session().serv().qyAgenda, u"Sv_Observacao"_s);
    // The empty text is skipped since split would turn it into one blank line. "\r\n" stands first
    // in the pattern so that a Windows line end counts once: "a\r\nb" gives two lines, where
    // trying "\r" first would give three with a blank one between.
    if (!obs.isEmpty())
        pdf.RL_Obs->lines += obs.split(QRegularExpression(u"\r\n|\n|\r"_s));
}

} // namespace

void MontaCotacaoPDF(TF_Reserva& editor, TF_ReservaCotacaoPDF& pdf)
{
    // Has to run first: it brings the server's date that RL_Data shows further down.
    // MontaReservaPDF follows the same order.
    preencheComum(editor, pdf);
    const TF_Constantes& c = session().constantes();
    pdf.RL_Titulo->text = text::capitals(Tr(u"Cotação:"_s)) + u" "_s + campo("Sv_Referencia") + u" - "_s
        + text::capitals(PalavraTipo(editor));
    pdf.RL_Data->text = c.HojeServidor.toString(u"dd/MM/yyyy"_s);
    // Set on each filling, in both directions, from the state of the editor at that moment.
    pdf.RLL_Imo->visible = perigosa(editor);
    MontaTaxasPDF(pdf, processo().fieldByName(u"Sv_Codigo"_s).asInteger());
    preencheObservacao(pdf);
}

void MontaReservaPDF(TF_Reserva& editor, TF_ReservaPDF& pdf)
{
    preencheComum(editor, pdf);
    const TF_Constantes& c = session().constantes();
    pdf.RL_Titulo->text = PalavraTipo(editor) + u" - "_s + campo("Sv_Referencia");
    // The process sheet carries the time of issue too, as in "05/03/2024 14:07"; the quotation
    // shows the day only.
    pdf.RL_Data->text =
        c.HojeServidor.toString(u"dd/MM/yyyy"_s) + u" "_s + c.AgoraServidor.time().toString(u"HH:mm"_s);
    pdf.RL_Tipo->text = campo("Sv_Tipo");
    const QString inclusao = dataCampo("Sv_Data");
    // The hour is added only behind a date, so a process without an inclusion date shows a blank
    // and not a lone time.
    pdf.RL_Inclusao->text = inclusao.isEmpty()
        ? QString()
        : inclusao + u" "_s + processo().fieldByName(u"Sv_Hora"_s).asDateTime().time().toString(u"HH:mm"_s);
    pdf.RL_Finaliza->text = campo("Sv_Finaliza");
    pdf.RL_Imo->text = perigosa(editor) ? u"X"_s : QString();
    pdf.RL_Area->text = campo("Sv_IntegraArea");
    pdf.RL_Modal->text = campo("Sv_IntegraModal");
    pdf.RL_NRef->text = campo("Sv_IntegraRef");
    pdf.RL_Filial->text = campo("Sv_FilialNome");
    db::Query& agenda = session().serv().qyAgenda;
    // The agenda query may be closed or without a row when a sheet is made; its dates are read
    // only from an open row and are otherwise left blank.
    const bool temAgenda = agenda.active() && !agenda.isEmpty();
    pdf.RL_Fup1->text = temAgenda ? dataCampo(agenda, "Sv_FollowUp1Dt") : QString();
    pdf.RL_Fup2->text = temAgenda ? dataCampo(agenda, "Sv_FollowUp2Dt") : QString();
    MontaTaxasPDF(pdf, processo().fieldByName(u"Sv_Codigo"_s).asInteger());
    preencheObservacao(pdf);
}

// Runs its own query on the session's connection, so the editor's queries keep their position.
// Both sources pass through `linha`, which keeps the memos aligned and counts what was printed.
void MontaTaxasPDF(FolhaProcesso& pdf, int codigo)
{
    for (report::Memo* m : {pdf.RLM_Nome, pdf.RLM_Valor, pdf.RLM_Md, pdf.RLM_PpCc})
        m->clear();
    int linhas = 0;
    const auto linha = [&](const QString& nome, double valor, int moeda, const QString& lado) {
        // Only an exact zero is dropped, before any memo is touched, so a skipped charge leaves no
        // gap in a column. A negative value passes and is printed.
        if (valor == 0)
            return;
        pdf.RLM_Nome->add(nome);
        pdf.RLM_Valor->add(text::formatFloat(u"###,###,##0.00"_s, valor));
        pdf.RLM_Md->add(PegaSiglaMoeda(moeda));
        pdf.RLM_PpCc->add(lado);
        ++linhas;
    };

    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT * from S_Adicional"_s, u"where Adc_CodServ = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
    // S_Adicional keeps the charges of a process side by side in numbered groups of columns, so
    // one row is enough: paraCada walks the groups, and slot::coluna makes the column name from
    // the prefix, the number and the field.
    if (!q.isEmpty())
        slot::paraCada([&](int n) {
            const auto f = [&](const char* nome) { return q.fieldByName(slot::coluna(u"Adc"_s, n, QLatin1String(nome))); };
            linha(f("Nome").asString(), f("VlrOri").asFloat(), f("Md").asInteger(), f("Pgto").asString());
        });
    // The same query object serves the second table, so it is closed before its SQL and parameter
    // are replaced.
    q.close();

    // The open-ended lines in the order they were made.
    q.SQL = QStringList{u"SELECT * from S_AdicionalNew"_s, u"where Adn_CodServ = :ppServ"_s, u"Order by Adn_Codigo"_s};
    q.paramByName(u"ppServ"_s).setAsInteger(codigo);
    q.open();
    for (q.first(); !q.eof(); q.next())
        linha(q.fieldByName(u"Adn_Nome"_s).asString(), q.fieldByName(u"Adn_Valor"_s).asFloat(),
              q.fieldByName(u"Adn_Moeda"_s).asInteger(), q.fieldByName(u"Adn_PpCc"_s).asString());
    q.close();

    // Counts printed lines, not rows: a process whose charges are all zero hides the band,
    // headings included.
    pdf.RLB_Taxas->visible = linhas > 0;
    // Leaves the name memo one line longer than the others, as space under the last charge.
    if (linhas > 0)
        pdf.RLM_Nome->add(QString());
}

// ---------------------------------------------------------------- buttons

std::unique_ptr<FolhaProcesso> FolhaDoStatus(TF_Reserva& editor)
{
    // Follows the radio group as it stands in the editor. Index 1 and any index without a case of
    // its own, as when no status is set, reach the default and get the process sheet. The caller
    // must test for null.
    switch (editor.RG_Status->itemIndex()) {
    case 0:
        return std::make_unique<TF_ReservaCotacaoPDF>();
    case 2:
        editor.MD.execute(u"Status Cancelado"_s, ui::mkInformation, PegaIdioma());
        return nullptr;
    default:
        return std::make_unique<TF_ReservaPDF>();
    }
}

namespace {

// The sheet a print or PDF button works on: none while the process is being
// edited, nor for a cancelled one (each after its message).
std::unique_ptr<FolhaProcesso> folhaPronta(TF_Reserva& editor)
{
    // Tested before the status, so an unsaved change of status never decides which sheet is made.
    if (!editor.ConfereNavegando())
        return nullptr;
    return FolhaDoStatus(editor);
}

} // namespace

void ImprimeReserva(TF_Reserva& editor)
{
    std::unique_ptr<FolhaProcesso> folha = folhaPronta(editor);
    // A null sheet has already had its message; when fill returns false nothing is printed.
    if (!folha || !documents::fill([&] { folha->Monta(editor); }))
        return;
    documents::printCopies(folha->RLReport1, &editor);
}

void SalvaPdfReserva(TF_Reserva& editor)
{
    std::unique_ptr<FolhaProcesso> folha = folhaPronta(editor);
    if (!folha)
        return;
    documents::PdfSave save;
    save.prefix = u"TR_"_s;
    save.reference = campo("Sv_Referencia");
    // The sheet is handed over unfilled, with the filling as a callback. It refers to the local
    // `folha` and to the editor, so it must be run before this function returns.
    documents::savePdf(folha->RLReport1, save, [&] { folha->Monta(editor); }, &editor);
}
