#pragma once
// The log of deleted trucking houses: the copies kept in S_ServicoDel,
// chosen by a period on their inclusion, finalisation or deletion date and by
// one of eleven criteria, on the period report frame (no branch restriction:
// every branch's deleted houses are listed). The list TF_Hou_DelPeriodo opens
// the read-only view of one copy and writes its own workbook under right 21.
#include "periodo/RelatorioFrame.h"

class QProgressBar;
namespace excel {
class Sheet;
}

namespace relatorio {
const Descricao& DescricaoHousesDeletados();
} // namespace relatorio

class TF_Hou_DelPeriodoPre : public relatorio::TF_RelatorioPre {
    Q_OBJECT
public:
    explicit TF_Hou_DelPeriodoPre(QWidget* owner = nullptr);

    void FormShow() override;

protected:
    std::unique_ptr<relatorio::TF_RelatorioLista> NovaLista() override;
    void DescreveFiltro(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e) override;
};

class TF_Hou_DelPeriodo : public relatorio::TF_RelatorioLista {
    Q_OBJECT
public:
    explicit TF_Hou_DelPeriodo(QWidget* owner = nullptr);

    QToolButton* SB_House;
    QProgressBar* ProgressBar1;

    // The workbook the last export saved.
    QString ArquivoExcel;

    void FormShow() override;
    void SB_HouseClick() { SB_AbrirClick(); }
    // Writes the listed deleted houses into a workbook of its own, streamed.
    void SB_ExcelClick() override;
    // The workbook's sheet: the company, the count, the headings in row 4
    // and a row per listed copy from row 5, each released once written.
    void MontaPlanilha(excel::Sheet& s);
};

void registraTelasHousesDeletados();
