/*
 * Lays out the parts that period report sheets have in common, leaving headings and data rows to
 * the caller. Control passes from EscreveCabecalho, whose answer is the headings' row, to
 * EstilizaTitulos, then to BordaLinha for each data row, and ends with Finaliza or its two halves.
 * The flag `externa` picks the layout and must be the same in all these calls, since nothing here
 * remembers it. Company and signature texts come from the session; everything else arrives as
 * arguments.
 */
#include "periodo/PlanilhaPeriodo.h"

#include "calendar/U_Periodo.h"
#include "company/U_Endereco.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace planilha {

namespace {

// Colours are packed with red in the lowest byte: 65535 is 0x00FFFF, full red and green without
// blue, hence yellow.
constexpr int kAmareloPlanilha = 65535;
constexpr int kBrancoPlanilha = 16777215;
constexpr int kColunaBPlanilha = 2;
constexpr int kColunaDPlanilha = 4;

// The company's logo and lines of the user's city; the profile's selector
// gets its value back however the reading ends, so later documents of the
// run keep the branch they had.
void CabecalhoEmpresaPlanilha(excel::Sheet& s)
{
    // This must stay a named local: a temporary would end at the semicolon and give the selector
    // back before the head is built.
    const SeletorFilial filial(session().endereco.CidadeEndereco, session().constantes().ECidade);
    const TF_Endereco endereco;
    MontaCabecalho(endereco, QString());
    if (!endereco.ImageGeral.isNull())
        s.insertPicture(2, kColunaBPlanilha, endereco.ImageGeral);
    const EnderecoVars& cab = session().endereco;
    s.cell(2, kColunaDPlanilha).setValue(cab.CabRazao).setFontSize(12).setBold();
    s.cell(3, kColunaDPlanilha).setValue(cab.CabEndereco).setFontSize(8);
    s.cell(4, kColunaDPlanilha).setValue(cab.CabFones).setFontSize(8);
    s.cell(5, kColunaDPlanilha).setValue(cab.CabDocumento).setFontSize(8);
}

// The filter line is made of its parts joined by " - "; an empty part (a
// report whose second line of choices is empty) goes with its separator.
QString SemPartesVazias(const QString& filtros)
{
    // "Data, Cliente - " splits into "Data, Cliente" and an empty part, so the line ends without a
    // dangling separator.
    QStringList partes = filtros.split(u" - "_s);
    partes.removeIf([](const QString& p) { return p.trimmed().isEmpty(); });
    return partes.join(u" - "_s);
}

} // namespace

QString TituloPeriodo(const QString& caption, const QString& de, const QString& ate, const QString& quantidade)
{
    return caption + u" - "_s + Tr(u"De:"_s) + u" "_s + de + u"  "_s + Tr(u"Até:"_s) + u" "_s + ate + u" - "_s
           + Tr(u"Master"_s) + u" "_s + quantidade;
}

int EscreveCabecalho(excel::Sheet& s, bool externa, const QString& titulo, const QString& filtros)
{
    // The external layout never writes `filtros`.
    if (externa) {
        CabecalhoEmpresaPlanilha(s);
        s.cell(7, kColunaBPlanilha).setValue(titulo).setFontColorBgr(excel::kBlue).setBold();
        return kLinhaTitulosExterna;
    }
    s.cell(1, kColunaBPlanilha).setValue(titulo);
    s.cell(2, kColunaBPlanilha).setValue(SemPartesVazias(filtros));
    s.range(1, kColunaBPlanilha, 3, kColunaBPlanilha).setBold().setFontColorBgr(excel::kRed);
    return kLinhaTitulosInterna;
}

void EstilizaTitulos(excel::Sheet& s, bool externa, int linha, int ultimaColuna)
{
    excel::Range titulos = s.range(linha, 1, linha, ultimaColuna);
    titulos.setFontColorBgr(excel::kBlue).setBold();
    if (!externa)
        return;
    titulos.setFillColorBgr(kAmareloPlanilha);
    BordaLinha(s, externa, linha, ultimaColuna);
}

void BordaLinha(excel::Sheet& s, bool externa, int linha, int ultimaColuna)
{
    // With no heading beyond A, `ultimaColuna` is 1 and the range would run backwards from B to A.
    if (externa && ultimaColuna >= kColunaBPlanilha)
        s.range(linha, kColunaBPlanilha, linha, ultimaColuna).setAllBorders(excel::Continuous, excel::Thin);
}

void Finaliza(excel::Sheet& s, bool externa, int linhaTitulos, int ultimaLinha)
{
    FechaCabecalho(s, externa, linhaTitulos);
    AjustaColunas(s, linhaTitulos, ultimaLinha);
}

void FechaCabecalho(excel::Sheet& s, bool externa, int linhaTitulos)
{
    if (externa) {
        s.setShowGridlines(false);
        s.setLandscape(true);
        // EstilizaTitulos paints this cell yellow along with the headings, so it has to run before
        // this line.
        s.cell(linhaTitulos, 1).setFillColorBgr(kBrancoPlanilha).clearContents();
        for (int coluna : {kColunaBPlanilha, kColunaBPlanilha + 1})
            s.setMinimumColumnWidth(coluna, kLarguraMinimaExterna);
    } else {
        s.range(1, 1, 2, kColunaBPlanilha).setFontColorBgr(excel::kRed).setBold();
    }
}

void AjustaColunas(excel::Sheet& s, int linhaTitulos, int ultimaLinha)
{
    // Without data rows the headings' row is the lower bound. With headings on 9 and the last row
    // 20, rows 9 to 22 are measured; a signature starts on 23, so its long lines don't widen
    // column B.
    s.autoFit(1, excel::columnNumber(u"EP"_s), linhaTitulos, std::max(ultimaLinha, linhaTitulos) + 2);
}

void ValorFormatado(excel::Range c, const QString& mascara, const QVariant& valor, bool escrito)
{
    if (!mascara.isEmpty())
        c.setNumberFormat(mascara);
    if (escrito)
        c.setVariant(valor);
}

int EscreveAssinatura(excel::Sheet& s, int ultimaLinha)
{
    const TF_Constantes& k = session().constantes();
    int linha = ultimaLinha + 3;
    s.cell(linha, kColunaBPlanilha).setValue(Tr(u"Atenciosamente,"_s) + u" "_s);
    linha += 2;
    // An empty text still takes its row, so the answer is fixed: after last row 20 the greeting is
    // on 23, these four on 25 to 28, and 28 is returned, matching kLinhasAssinatura.
    for (const QString& t : {k.EAssinatura, k.EDepartamento, k.EEmail, LinhaTelefones()})
        s.cell(linha++, kColunaBPlanilha).setValue(t);
    return linha - 1;
}

} // namespace planilha
