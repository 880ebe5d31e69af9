// What the console is told while a travel booking waits on its payment screen.
#pragma once

#include <string_view>

namespace tago {

inline constexpr std::string_view kBookingWaitsText =
    "PEMESANAN TIKET MASIH MENUNGGU PEMBAYARAN.\r\nSELESAIKAN PEMBAYARAN ATAU BATALKAN DENGAN "
    "TOMBOL TUTUP PADA LAYAR PEMBAYARAN TERLEBIH DAHULU.";

}  // namespace tago
