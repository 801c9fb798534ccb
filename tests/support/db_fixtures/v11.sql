CREATE TABLE tenant ("tenant_id" TEXT NOT NULL, "domain" TEXT NOT NULL, "company_name_ar" TEXT NOT NULL,
  "company_name_en" TEXT NOT NULL, "company_domain" TEXT NOT NULL, "secondary_color" TEXT NOT NULL,
  "primary_color" TEXT NOT NULL, "gradient_start_color" TEXT NOT NULL, "gradient_end_color" TEXT NOT NULL,
  "logo_square_path" TEXT NOT NULL, is_user_device INTEGER NOT NULL DEFAULT 0, device_id TEXT, device_name TEXT,
  vat_number TEXT, commercial_registration TEXT, PRIMARY KEY ("tenant_id"));
CREATE TABLE location (id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY, location_id INTEGER NOT NULL, name_ar TEXT NOT NULL,
  name_en TEXT NOT NULL, is_active INTEGER NOT NULL, code TEXT NOT NULL, location_token TEXT, email TEXT,
  location_user_id INTEGER, address_text TEXT);
CREATE TABLE user (id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY, user_id INTEGER NOT NULL, name TEXT NOT NULL,
  email TEXT, phone_number TEXT);
CREATE TABLE orders (id INTEGER PRIMARY KEY AUTOINCREMENT, status TEXT NOT NULL, reference_number TEXT,
  qr_code_data TEXT, total_price REAL, created_at INTEGER);
CREATE TABLE customers (id INTEGER NOT NULL PRIMARY KEY, global_id TEXT NOT NULL, full_name TEXT NOT NULL,
  phone_number TEXT NOT NULL, is_active INTEGER NOT NULL DEFAULT 1, points INTEGER NOT NULL DEFAULT 0);
CREATE TABLE outbox_ops (id INTEGER PRIMARY KEY AUTOINCREMENT, type TEXT NOT NULL, entity_id TEXT NOT NULL,
  operation TEXT NOT NULL, payload_json TEXT NOT NULL, idempotency_key TEXT NOT NULL UNIQUE,
  status TEXT NOT NULL DEFAULT 'pending', attempts INTEGER NOT NULL DEFAULT 0, next_retry_at INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL DEFAULT 0, last_error TEXT);
CREATE TABLE pos_sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, opened_at INTEGER NOT NULL, status TEXT NOT NULL);
CREATE TABLE order_tenders (id INTEGER PRIMARY KEY AUTOINCREMENT, order_id INTEGER NOT NULL, method TEXT NOT NULL,
  amount REAL NOT NULL, status TEXT NOT NULL);
INSERT INTO orders (status, qr_code_data, total_price) VALUES ('completed', 'QR-1', 11.5), ('completed', 'QR-2', 20),
  ('pending', NULL, 3);
INSERT INTO customers (id, global_id, full_name, phone_number) VALUES (1, 'g1', 'Ali', '050'), (2, 'g2', 'Mona', '051');
PRAGMA user_version = 11;
