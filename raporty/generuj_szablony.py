#!/usr/bin/env python3
# Writes the five report templates of this folder (JSON, Windows-1250).
# The schedules repeat one cell per day, so they are generated; edit here and
# run: python3 generuj_szablony.py
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
LIGHT = "#D9D9D9"
MONTHS = ["Styczeń", "Luty", "Marzec", "Kwiecień", "Maj", "Czerwiec", "Lipiec",
          "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"]


def cell(name, rect, text, **kw):
    c = {"name": name, "rect": rect, "text": text}
    font = {}
    for k in ("size", "bold"):
        if k in kw:
            font[k] = kw.pop(k)
    if font:
        c["font"] = font
    c.update(kw)
    return c


def compact(value):
    return json.dumps(value, ensure_ascii=False)


def write(file_name, report):
    # One band's settings and one cell per line.
    out = ["{", '  "name": %s,' % compact(report["name"]), '  "page": %s,' % compact(report["page"]),
           '  "bands": [']
    for i, band in enumerate(report["bands"]):
        head = {k: v for k, v in band.items() if k not in ("cells", "lines")}
        out.append("    " + compact(head)[:-1] + ', "cells": [')
        cells = band.get("cells", [])
        for j, c in enumerate(cells):
            out.append("      " + compact(c) + ("," if j + 1 < len(cells) else ""))
        out.append("    ]}" + ("," if i + 1 < len(report["bands"]) else ""))
    out += ["  ]", "}", ""]
    text = "\n".join(out)
    with open(os.path.join(HERE, file_name), "wb") as f:
        f.write(text.replace("\n", "\r\n").encode("cp1250"))


def page_footer(width, legend=None):
    cells = []
    if legend:
        cells.append(cell("legend", [0, 0, width, 4], legend, size=7))
    cells.append(cell("printed", [0, 5, width / 2, 4], "Wydrukowano: [REPORTDATE]", size=7))
    cells.append(cell("program", [width / 2, 5, width / 2, 4], "Velmora – planowanie urlopów", size=7,
                      align="right"))
    return {"kind": "pageFooter", "height": 10, "cells": cells}


def page_header(width):
    return {"kind": "pageHeader", "height": 7,
            "cells": [cell("pageNo", [width - 60, 0, 60, 5], "Strona [PAGE] z [TOTALPAGES]", size=8,
                           align="right")]}


# ------------------------------------------------------------ summary (A4)
def summary():
    w = 190
    cols = [("hEmployee", "Pracownik", 0, 80), ("hThisYear", "Urlop\nbieżący", 80, 18),
            ("hLastYear", "Urlop\nzaległy", 98, 18), ("hLeft", "Pozostało\ndo wykorz.", 116, 22),
            ("hDays", "Wybrane dni urlopu", 138, 52)]
    header = [cell(n, [x, 0, cw, 10], t, frame=15, fill=LIGHT, bold=True, size=8, align="center", wrap=True)
              for n, t, x, cw in cols]
    data = [
        cell("employee", [0, 0, 80, 6], "[EMPLOYEE][DETALE]", frame=15, size=9, wrap=True, valign="top"),
        cell("thisYear", [80, 0, 18, 6], "[THISYEARDAYS]", frame=15, size=9, align="right", valign="top"),
        cell("lastYear", [98, 0, 18, 6], "[LASTYEARDAYS]", frame=15, size=9, align="right", valign="top"),
        cell("daysLeft", [116, 0, 22, 6], "[DAYSLEFT]", frame=15, size=9, align="right", valign="top"),
        cell("days", [138, 0, 52, 6], "[DNIURLOPU]", frame=15, size=8, wrap=True, valign="top"),
    ]
    footer = [
        cell("sumLabel", [0, 0, 80, 7], "Razem:", frame=15, bold=True, size=9, align="right", fill=LIGHT),
        cell("sum1", [80, 0, 18, 7], "[SUM1]", frame=15, bold=True, size=9, align="right", fill=LIGHT),
        cell("sum2", [98, 0, 18, 7], "[SUM2]", frame=15, bold=True, size=9, align="right", fill=LIGHT),
        cell("sum3", [116, 0, 22, 7], "[SUM3]", frame=15, bold=True, size=9, align="right", fill=LIGHT),
        cell("sumDays", [138, 0, 52, 7], "", frame=15, fill=LIGHT),
    ]
    write("zestawienieDniUrlopow.frf", {
        "name": "Zestawienie dni urlopów",
        "page": {"size": "A4", "orientation": "portrait", "margins": [10, 10, 10, 10]},
        "bands": [
            {"kind": "title", "height": 22, "cells": [
                cell("title", [0, 0, w, 8], "Zestawienie dni urlopów – plan urlopowy na rok [ROK]", bold=True,
                     size=14, align="center"),
                cell("month", [0, 9, w, 6], "[MIESIAC]", size=11, align="center"),
                cell("team", [0, 15, w, 6], "[ZESPOL]", size=10, align="center")]},
            page_header(w),
            {"kind": "masterHeader", "height": 10, "repeatOnNewPage": True, "cells": header},
            {"kind": "masterData", "dataSet": "dsZestawienie", "height": 6, "stretch": True, "cells": data},
            {"kind": "masterFooter", "height": 7, "cells": footer},
            page_footer(w),
        ]})


# ------------------------------------------------------ schedules (A4 landscape)
W = 277
NAME_W = 60
DAY_W = 7
LEGEND = ("Oznaczenia: V – dzień urlopu, ! – dzień niezmienny (V! – urlop w dniu niezmiennym); "
          "szare pola – dni wolne od pracy, w nagłówku soboty i niedziele.")


def day_header(prefix, y, h):
    cells = [cell("hEmployee", [0, y, NAME_W, h], "Pracownik", frame=15, fill=LIGHT, bold=True, size=8)]
    for d in range(1, 32):
        cells.append(cell("hD%02d" % d, [NAME_W + DAY_W * (d - 1), y, DAY_W, h], prefix + str(d), frame=15,
                          fill=LIGHT, bold=True, size=7, align="center"))
    return cells


def day_row(prefix):
    cells = [cell("employee", [0, 0, NAME_W, 6], "[%sEMPLOYEE]" % prefix, frame=15, size=8)]
    for d in range(1, 32):
        cells.append(cell("D%02d" % d, [NAME_W + DAY_W * (d - 1), 0, DAY_W, 6], "[%sD%02d]" % (prefix, d),
                          frame=15, bold=True, size=7, align="center"))
    return cells


def monthly():
    write("grafikMiesieczny.frf", {
        "name": "Grafik urlopów na miesiąc",
        "page": {"size": "A4", "orientation": "landscape", "margins": [10, 10, 10, 10]},
        "bands": [
            {"kind": "title", "height": 16, "cells": [
                cell("title", [0, 0, W, 8], "Grafik urlopów – [MIESIAC] [ROK]", bold=True, size=14,
                     align="center"),
                cell("team", [0, 9, W, 6], "[ZESPOL]", size=10, align="center")]},
            page_header(W),
            {"kind": "masterHeader", "height": 7, "repeatOnNewPage": True, "cells": day_header("", 0, 7)},
            {"kind": "masterData", "dataSet": "dsGrafik", "height": 6, "cells": day_row("")},
            page_footer(W, LEGEND),
        ]})


def yearly():
    bands = [
        {"kind": "title", "height": 16, "cells": [
            cell("title", [0, 0, W, 8], "Roczny grafik urlopów na rok [ROK]", bold=True, size=14, align="center"),
            cell("team", [0, 9, W, 6], "[ZESPOL]", size=10, align="center")]},
        page_header(W),
    ]
    for m in range(1, 13):
        prefix = "mc%02d" % m
        header = [cell("month", [0, 0, W, 7], "%s [ROK]" % MONTHS[m - 1], bold=True, size=11)]
        header += day_header(prefix, 7, 7)
        hb = {"kind": "masterHeader", "height": 14, "repeatOnNewPage": True, "cells": header}
        if m > 1:
            hb["startNewPage"] = True   # a month per page
        bands.append(hb)
        bands.append({"kind": "masterData", "dataSet": "dsGrafikRok%d" % m, "height": 6, "cells": day_row(prefix)})
    bands.append(page_footer(W, LEGEND))
    write("grafikRoczny.frf", {
        "name": "Roczny grafik urlopów",
        "page": {"size": "A4", "orientation": "landscape", "margins": [10, 10, 10, 10]},
        "bands": bands})


# ----------------------------------------------------------------- forms (A4)
def form_head():
    return [
        cell("place", [100, 0, 90, 6], "......................................, dnia [DATAWYDRUKU]", size=10,
             align="right"),
        cell("employee", [0, 10, 90, 6], "[PRACOWNIK]", bold=True, size=11),
        cell("employeeLabel", [0, 16, 90, 4], "(imię i nazwisko pracownika)", frame=8, size=7, align="center"),
        cell("positionLabel", [0, 30, 90, 4], "(stanowisko, dział)", frame=8, size=7, align="center"),
    ]


def application():
    cells = form_head() + [
        cell("heading", [0, 55, 190, 10], "WNIOSEK URLOPOWY", bold=True, size=16, align="center"),
        cell("ask", [0, 75, 190, 7], "Proszę o udzielenie mi:", size=11),
        cell("kind", [10, 83, 180, 14], "[RODZAJURLOPU]", bold=True, size=11, wrap=True, valign="top"),
        cell("period", [0, 100, 190, 7], "w okresie od [URLOPOD] do [URLOPDO] włącznie,", size=11),
        cell("count", [0, 108, 190, 7], "w wymiarze [ILEDNI] dni roboczych.", size=11),
        cell("signature", [120, 135, 70, 4], "(podpis pracownika)", frame=8, size=7, align="center"),
        cell("decisionHead", [0, 155, 190, 6], "Decyzja przełożonego:", bold=True, size=10),
        cell("decision", [0, 163, 190, 6], "Wyrażam zgodę / nie wyrażam zgody *", size=10),
        cell("decisionSignature", [120, 185, 70, 4], "(data i podpis przełożonego)", frame=8, size=7,
             align="center"),
        cell("hrHead", [0, 200, 190, 6], "Adnotacje działu kadr:", bold=True, size=10),
        cell("hrLeft", [0, 208, 190, 6],
             "Pozostało dni urlopu do wykorzystania: ..........................", size=10),
        cell("hrSignature", [120, 230, 70, 4], "(podpis pracownika działu kadr)", frame=8, size=7,
             align="center"),
        cell("note", [0, 260, 190, 4], "* niepotrzebne skreślić", size=7),
    ]
    write("wniosekurlopowy.frf", {
        "name": "Wniosek urlopowy",
        "page": {"size": "A4", "orientation": "portrait", "margins": [10, 15, 10, 15]},
        "bands": [{"kind": "title", "height": 265, "cells": cells}]})


def statement():
    cells = form_head() + [
        cell("heading", [0, 50, 190, 10], "OŚWIADCZENIE", bold=True, size=16, align="center"),
        cell("subheading", [0, 61, 190, 12],
             "pracownika – rodzica lub opiekuna dziecka w wieku do 14 lat, dla celów korzystania "
             "z uprawnień określonych w art. 188 Kodeksu pracy", size=10, align="center", wrap=True),
        cell("declaration", [0, 80, 190, 30],
             "Ja, niżej podpisany(-a) [PRACOWNIK], oświadczam, że w roku kalendarzowym ............ "
             "zamierzam / nie zamierzam * korzystać ze zwolnienia od pracy na opiekę nad dzieckiem "
             "w wieku do 14 lat w wymiarze 2 dni / 16 godzin *, z zachowaniem prawa do wynagrodzenia.",
             size=11, wrap=True, valign="top"),
        cell("otherParent", [0, 112, 190, 18],
             "Oświadczam, że drugi z rodziców (opiekunów) dziecka korzysta / nie korzysta * z tego "
             "uprawnienia w roku kalendarzowym ............", size=11, wrap=True, valign="top"),
        cell("child", [0, 135, 190, 7],
             "Imię i nazwisko dziecka: ..........................................................", size=11),
        cell("born", [0, 144, 190, 7],
             "Data urodzenia dziecka: ..........................................................", size=11),
        cell("promise", [0, 160, 190, 14],
             "Zobowiązuję się niezwłocznie poinformować pracodawcę o każdej zmianie danych zawartych "
             "w tym oświadczeniu.", size=11, wrap=True, valign="top"),
        cell("signature", [120, 195, 70, 4], "(podpis pracownika)", frame=8, size=7, align="center"),
        cell("note", [0, 260, 190, 4], "* niepotrzebne skreślić", size=7),
    ]
    write("oswiadczenieopiekuna.frf", {
        "name": "Oświadczenie opiekuna dziecka",
        "page": {"size": "A4", "orientation": "portrait", "margins": [10, 15, 10, 15]},
        "bands": [{"kind": "title", "height": 265, "cells": cells}]})


summary()
monthly()
yearly()
application()
statement()
