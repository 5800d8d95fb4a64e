/*
 * Fills the first sheet of a workbook with the slip of one advance, then saves and opens it.
 * ExcelAdiantamento owns the workbook and passes it to MontaAdiantamento, which reads the advance
 * through leAdiantamento, writes the company heading, the title and the place and date, and then a
 * table of labelled rows. Values come from the advance's row, from the texts the caller hands over
 * in tela, and from the session, which supplies the connection, the open process and the
 * constants.
 */
#include "billing/ExcelAdiantamento.h"

#include "company/U_Endereco.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"
#include "platform/text/DateWords.h"
#include "platform/text/Format.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

using namespace Qt::StringLiterals;

namespace {

// The columns the sheet writes, by their letters.
namespace colAdt {
enum : int { A = 1, B = 2, C = 3, D = 4, I = 9 };
} // namespace colAdt

// The city as the letters of the branch write it: in capitals, and São Paulo
// with its tilde, which the users' rows store without.
QString cidade(const QString& nome)
{
    const QString c = text::capitals(nome);
    return c == u"SAO PAULO"_s ? u"SÃO PAULO"_s : c;
}

// "dddd, d  mmmm yyyy " in capitals: "TERÇA-FEIRA, 15  DEZEMBRO 2026 ".
QString dataPorExtenso(const QDate& d)
{
    if (!d.isValid())
        return QString();
    const int idioma = PegaIdioma();
    return text::capitals(text::weekdayName(d, idioma) + u", "_s + QString::number(d.day()) + u"  "_s
                            + text::monthName(d, idioma) + u" "_s + QString::number(d.year()) + u" "_s);
}

// The defaults stand when the key finds no row: the date stays invalid and the amounts 0, and the
// sheet leaves those values blank.
struct DadosAdiantamento {
    QDate data;
    double original = 0;
    int moeda = 0;
    double taxa = 0;
    double reais = 0;
    QString banco, cheque, obs, clienteRef;
};

DadosAdiantamento leAdiantamento(int codigo)
{
    DadosAdiantamento a;
    db::Query q(&session().connection());
    // The outer join keeps an advance whose process row is not found; its client reference is then
    // null.
    q.SQL = QStringList{u"SELECT Adt_Data, Adt_ValorOrig, Adt_Moeda, Adt_Taxa, Adt_ValorReais,"_s,
                        u"Adt_Banco, Adt_Cheque, Adt_Obs, Sv_ClienteRef from S_Adianta"_s,
                        u"LEFT OUTER JOIN S_Servico ON Adt_CodServico = Sv_Codigo"_s, u"where Adt_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
    if (!q.isEmpty()) {
        const auto f = [&q](const char* nome) { return q.fieldByName(QLatin1String(nome)); };
        const QDate d = f("Adt_Data").asDate();
        a.data = db::dateSet(d) ? d : QDate();
        a.original = f("Adt_ValorOrig").asFloat();
        a.moeda = f("Adt_Moeda").asInteger();
        a.taxa = f("Adt_Taxa").asFloat();
        a.reais = f("Adt_ValorReais").asFloat();
        a.banco = f("Adt_Banco").asString();
        a.cheque = f("Adt_Cheque").asString();
        a.obs = f("Adt_Obs").asString();
        a.clienteRef = f("Sv_ClienteRef").asString();
    }
    q.close();
    // An open process query with a row has the last word on the client reference: its text
    // replaces the one just read, even when it is empty.
    db::Query& processo = session().serv().qyServ;
    if (processo.active() && !processo.isEmpty())
        a.clienteRef = processo.fieldByName(u"Sv_ClienteRef"_s).asString();
    return a;
}

} // namespace

void MontaAdiantamento(excel::Workbook& book, int codigo, const TelaAdiantamento& tela)
{
    excel::Sheet& s = book.sheet(1);
    book.setActiveSheet(1);
    const DadosAdiantamento a = leAdiantamento(codigo);
    const QString texto = u"@"_s;

    // The company: its logo at the top-left corner, then its name and address
    // beside it.
    {
        const TF_Endereco endereco;
        // The picture goes to the active cell, so it is placed before the selection moves to I7.
        if (!endereco.ImageEmpresa.isNull())
            s.insertPicture(s.activeCell().row(), s.activeCell().column(), endereco.ImageEmpresa);
        s.select(excel::makeArea(7, colAdt::I, 7, colAdt::I));
        s.cell(1, colAdt::C).setValue(endereco.EditRazao);
        // A row's height is set through its A cell; rows 2 and 6 are thin spacers in the heading.
        s.cell(2, colAdt::A).setRowHeight(6);
        s.cell(3, colAdt::C).setValue(endereco.EditEnd1 + u" - "_s + endereco.EditEnd2);
        s.cell(3, colAdt::A).setRowHeight(9.75);
        s.cell(4, colAdt::C).setValue(endereco.EditCep + u" - "_s + endereco.EditFone + u" - "_s + endereco.EditFax);
        s.cell(4, colAdt::A).setRowHeight(9.75);
        s.cell(5, colAdt::C).setValue(endereco.EditCGC + u"      "_s + endereco.EditINSCR);
    }
    s.cell(5, colAdt::A).setRowHeight(9.75);
    s.cell(1, colAdt::C).setBold().setFontSize(14);
    s.range(3, colAdt::C, 5, colAdt::C).setFontSize(8);
    s.range(1, colAdt::C, 1, colAdt::I).setBorder(excel::EdgeBottom, excel::Continuous);
    s.cell(6, colAdt::A).setRowHeight(6);

    s.cell(8, colAdt::A).setNumberFormat(texto).setBold().setFontSize(12).setValue(Tr(u"Adiantamento"_s) + u": "_s
                                                                           + tela.referencia);
    // Called before HojeServidor is read for the place and date line; keep this order.
    PegaDataServidor();
    const TF_Constantes& k = session().constantes();
    s.cell(10, colAdt::A).setValue(text::placeAndDate(cidade(k.ECidade), dataPorExtenso(k.HojeServidor)));

    // Only a null sigla is looked up from the advance's currency code; an empty but non-null one
    // is used as it stands.
    const QString sigla = tela.sigla.isNull() && a.moeda > 0 ? PegaSiglaMoeda(a.moeda) : tela.sigla;
    // The table drives the loop below: sheet row, label for column A, value for column B. A zero
    // amount or rate leaves its value blank, and the local amount depends on the rate, so 500 with
    // a rate of 0 is not shown.
    const struct {
        int linha;
        QString rotulo;
        QString valor;
        bool limpaC; // the C cell emptied: a long value there would hide B's
    } linhas[] = {
        {12, Tr(u"Data"_s) + u":"_s, a.data.isValid() ? a.data.toString(u"dd/MM/yyyy"_s) : QString(), false},
        {14, Tr(u"Cliente"_s) + u":"_s, tela.cliente, false},
        {16, u"Ref "_s + Tr(u"Cliente"_s) + u":"_s, a.clienteRef, false},
        {18, Tr(u"Original"_s) + u":"_s, a.original != 0 ? text::formatAmount(a.original) + u" "_s + sigla : QString(),
         true},
        {20, Tr(u"Taxa"_s) + u":"_s, a.taxa != 0 ? text::formatRate(a.taxa) : QString(), true},
        {22, Tr(u"Valor Reais"_s) + u":"_s, a.taxa != 0 ? text::formatAmount(a.reais) : QString(), true},
        {24, Tr(u"Banco"_s) + u":"_s, a.banco + u" / "_s + a.cheque, false},
        {26, Tr(u"Obs"_s) + u":"_s, a.obs, false},
    };
    for (const auto& l : linhas) {
        // The text format is set before the value so that Excel keeps it as written, instead of
        // turning a date or amount into a number.
        s.cell(l.linha, colAdt::A).setNumberFormat(texto).setValue(l.rotulo).setBold();
        excel::Range c = s.cell(l.linha, colAdt::C).setNumberFormat(texto);
        if (l.limpaC)
            c.clearContents();
        s.cell(l.linha, colAdt::B).setNumberFormat(texto).setValue(l.valor);
    }

    s.setColumnWidth(colAdt::A, 12);
    s.setColumnWidth(colAdt::B, 12);
    s.setColumnWidth(colAdt::C, 9);
    s.setColumnWidth(colAdt::D, 9);
    s.setShowGridlines(false);
}

QString ExcelAdiantamento(int codigo, const TelaAdiantamento& tela)
{
    // The workbook lives only for this call, so it is filled completely before saveAndOpen, whose
    // result goes back to the caller.
    excel::Workbook book;
    MontaAdiantamento(book, codigo, tela);
    return book.saveAndOpen(session().settings(), Tr(u"Adiantamento"_s) + u" "_s + tela.referencia);
}
