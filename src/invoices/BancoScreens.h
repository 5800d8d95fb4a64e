#pragma once
// The bank screens the menu opens by name.
void registraTelasBanco();
